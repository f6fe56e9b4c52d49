/*
 * Reads and writes the text form of input, one event per line as a frame number, an event name and
 * its values. ParseInputTimeline splits the text into lines, peels off the leading fields and lets
 * ParseEvent check the rest, then groups the events by frame; dt lines go to a separate table of
 * frame times. FormatInputEvent does the reverse for a single event, without the frame number, and
 * shares the kEvents names with the parser. A bad line is reported and skipped while the lines
 * after it are still read.
 */
#include "platform/input/input_timeline.h"

#include <charconv>
#include <cmath>

#include "platform/input/key_names.h"
#include "platform/input/pad_names.h"

namespace {

// Counting '\r' as blank lets files with CRLF line ends parse like any other.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The result is a view into the caller's text, so it lives only as long as that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the next blank-separated field.
std::string_view NextField(std::string_view& rest) {
  // With "  10 quit" this returns "10" and leaves " quit". An empty field means the line is used
  // up, which callers rely on to notice missing values or the end of a list.
  rest = Trim(rest);
  size_t n = 0;
  while (n < rest.size() && !IsBlank(rest[n])) ++n;
  std::string_view f = rest.substr(0, n);
  rest.remove_prefix(n);
  return f;
}

bool ParseFloat(std::string_view s, float& v) {
  if (s.empty()) return false;
  // std::from_chars does not accept a leading plus sign.
  if (s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole field must be consumed, so "1.5x" fails; isfinite is needed because from_chars also
  // accepts "inf" and "nan".
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// On failure `v` may already be changed: "12x" stores 12 and returns false, so the result has to
// be checked first.
bool ParseInt(std::string_view s, std::int64_t& v) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Undoes Escape. When `ok` comes back false the returned text is only the part before the bad
// escape.
std::string Unescape(std::string_view s, bool& ok) {
  std::string out;
  ok = true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') { out += s[i]; continue; }
    // Steps onto the letter after the backslash; a backslash that ends the text has none and is an
    // error.
    if (++i == s.size()) { ok = false; break; }
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 's': out += ' '; break;
      case 'b': out += '\b'; break;
      default: ok = false; return out;
    }
  }
  return out;
}

// Keeps any text on one line and lets Unescape restore it. A single space becomes "\s"; written
// bare it would be trimmed to nothing and refused as empty text.
std::string Escape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\b') out += "\\b";
    else if (c == '\r') out += "\\r";
    // Blanks at either end would be trimmed away when read back.
    else if (c == ' ' && (i == 0 || i + 1 == s.size())) out += "\\s";
    else out += c;
  }
  return out;
}

struct EventSyntax {
  const char* name;
  InputEventType type;
};

// Parser and writer both use this table. A type without a row would be written as "?", which the
// parser rejects. "dt" is absent because ParseInputTimeline handles it before looking up events.
constexpr EventSyntax kEvents[] = {
    {"key_down", InputEventType::KeyDown},       {"key_up", InputEventType::KeyUp},
    {"mouse_down", InputEventType::MouseDown},   {"mouse_up", InputEventType::MouseUp},
    {"mouse_move", InputEventType::MouseMove},   {"mouse_delta", InputEventType::MouseDelta},
    {"touch_begin", InputEventType::TouchBegin}, {"touch_move", InputEventType::TouchMove},
    {"touch_end", InputEventType::TouchEnd},     {"touch_cancel", InputEventType::TouchCancel},
    {"gyro_rate", InputEventType::GyroRate},     {"gyro_attitude", InputEventType::GyroAttitude},
    {"accel", InputEventType::Acceleration},     {"text", InputEventType::Text},
    {"resize", InputEventType::Resize},          {"quit", InputEventType::Quit},
    {"pad_added", InputEventType::PadAdded},     {"pad_removed", InputEventType::PadRemoved},
    {"pad_button_down", InputEventType::PadButtonDown}, {"pad_button_up", InputEventType::PadButtonUp},
    {"pad_axis", InputEventType::PadAxisMotion},
};

const char* EventName(InputEventType t) {
  for (const auto& e : kEvents)
    if (e.type == t) return e.name;
  return "?";
}

// Reads `count` numbers into x, y, z, w; false with a message when they are not exactly there.
bool ReadNumbers(std::string_view rest, int count, int optionalFrom, InputEvent& e,
                 std::string& msg) {
  // There are four slots, so `count` must not exceed 4.
  float* slots[4] = {&e.x, &e.y, &e.z, &e.w};
  int n = 0;
  for (;;) {
    std::string_view f = NextField(rest);
    if (f.empty()) break;
    // Tested before the slot is indexed, so an extra value never writes past the last one wanted.
    if (n >= count) { msg = "too many values"; return false; }
    if (!ParseFloat(f, *slots[n])) { msg = "bad number '" + std::string(f) + "'"; return false; }
    ++n;
  }
  if (n == count) return true;
  // With count 2 and optionalFrom 0, "touch_end 3" has no numbers left and is accepted without a
  // position, while a lone x is an error. Callers that pass the same number for both have no
  // optional form.
  if (n == optionalFrom) { e.hasPosition = false; return true; }
  msg = "expected " + std::to_string(count) + " values, got " + std::to_string(n);
  return false;
}

// Reads a leading integer index (button or finger) within [lo, hi].
bool ReadIndex(std::string_view& rest, int lo, int hi, const char* what, InputEvent& e,
               std::string& msg) {
  std::string_view f = NextField(rest);
  std::int64_t v = 0;
  // The range is checked in 64 bits, before the value is narrowed to int.
  if (!ParseInt(f, v) || v < lo || v > hi) {
    msg = std::string("bad ") + what + " '" + std::string(f) + "'";
    return false;
  }
  e.index = static_cast<int>(v);
  return true;
}

// On false `e` may be partly filled, so the caller must drop it.
bool ParseEvent(std::string_view name, std::string_view rest, InputEvent& e, std::string& msg) {
  const EventSyntax* syn = nullptr;
  for (const auto& s : kEvents)
    if (name == s.name) syn = &s;
  if (!syn) { msg = "unknown event '" + std::string(name) + "'"; return false; }
  e.type = syn->type;
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      // The whole remainder is taken as the key name, not just one field, so a name may contain
      // blanks.
      std::string_view key = Trim(rest);
      e.key = KeyCodeFromName(key);
      if (e.key == KeyCode::None) { msg = "unknown key name '" + std::string(key) + "'"; return false; }
      return true;
    }
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      // The order matters: ReadIndex moves `rest` past the button, leaving just the two
      // coordinates for ReadNumbers.
      return ReadIndex(rest, 0, 6, "mouse button", e, msg) && ReadNumbers(rest, 2, 2, e, msg);
    case InputEventType::MouseMove:
    case InputEventType::MouseDelta:
      return ReadNumbers(rest, 2, 2, e, msg);
    case InputEventType::TouchBegin:
    case InputEventType::TouchMove:
      return ReadIndex(rest, 0, 1 << 20, "finger id", e, msg) && ReadNumbers(rest, 2, 2, e, msg);
    case InputEventType::TouchEnd:
    case InputEventType::TouchCancel:
      // The 0 makes the position optional for the end of a touch.
      return ReadIndex(rest, 0, 1 << 20, "finger id", e, msg) && ReadNumbers(rest, 2, 0, e, msg);
    case InputEventType::GyroRate:
    case InputEventType::Acceleration:
      return ReadNumbers(rest, 3, 3, e, msg);
    case InputEventType::GyroAttitude: {
      if (!ReadNumbers(rest, 4, 4, e, msg)) return false;
      // In double: the squares of large floats overflow a float and would normalise to zero.
      const double len = std::sqrt(double{e.x} * e.x + double{e.y} * e.y + double{e.z} * e.z + double{e.w} * e.w);
      // Too short to give a direction, and dividing by a zero length would produce NaNs.
      if (len < 1e-6) { msg = "attitude quaternion is zero"; return false; }
      // Already unit length: keep the exact values so a recording reads back bit for bit.
      if (std::fabs(len - 1.0) > 1e-6) {
        // For example 0 0 0 2 has length 2 and is stored as 0 0 0 1.
        e.x = static_cast<float>(e.x / len);
        e.y = static_cast<float>(e.y / len);
        e.z = static_cast<float>(e.z / len);
        e.w = static_cast<float>(e.w / len);
      }
      return true;
    }
    case InputEventType::Text: {
      bool ok = true;
      // Trimming comes before unescaping, so blanks written as "\s" or "\t" at the ends survive
      // while raw ones are dropped.
      e.text = Unescape(Trim(rest), ok);
      if (!ok) { msg = "bad escape in text"; return false; }
      if (e.text.empty()) { msg = "empty text"; return false; }
      return true;
    }
    case InputEventType::Resize:
      if (!ReadNumbers(rest, 2, 2, e, msg)) return false;
      // Sizes travel as floats, so the floor comparison is what refuses 1280.5; both sides must be
      // whole and within 1 to 65536.
      if (e.x < 1 || e.y < 1 || e.x > 65536 || e.y > 65536 || e.x != std::floor(e.x) ||
          e.y != std::floor(e.y)) {
        msg = "bad screen size";
        return false;
      }
      return true;
    case InputEventType::Quit:
    case InputEventType::PadAdded:
    case InputEventType::PadRemoved:
      if (!Trim(rest).empty()) { msg = "too many values"; return false; }
      return true;
    case InputEventType::PadButtonDown:
    case InputEventType::PadButtonUp: {
      std::string_view button = NextField(rest);
      std::optional<PadButton> b = PadButtonFromName(button);
      if (!b) { msg = "unknown pad button '" + std::string(button) + "'"; return false; }
      if (!Trim(rest).empty()) { msg = "too many values"; return false; }
      // The button is kept as its enum number in `index`, which FormatInputEvent casts back to
      // find the name.
      e.index = static_cast<int>(*b);
      return true;
    }
    case InputEventType::PadAxisMotion: {
      std::string_view axis = NextField(rest);
      std::optional<PadAxis> a = PadAxisFromName(axis);
      if (!a) { msg = "unknown pad axis '" + std::string(axis) + "'"; return false; }
      e.index = static_cast<int>(*a);
      if (!ReadNumbers(rest, 1, 1, e, msg)) return false;
      if (e.x < -1 || e.x > 1) { msg = "pad axis value out of -1..1"; return false; }
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseInputTimeline(std::string_view text, std::string_view source, InputTimeline& out,
                        std::vector<std::string>& errors) {
  // `errors` may already hold messages from earlier calls, so success means that this call added
  // none. Lines that parsed stay in `out` even when the result is false.
  size_t before = errors.size();
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack a newline; find then gives npos and all the remaining text is
    // consumed, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNo;
    std::string_view rest = Trim(line);
    // Lines skipped here still count in `lineNo`, so messages point at the right place. A '#'
    // after the first field is ordinary data.
    if (rest.empty() || rest.front() == '#') continue;
    auto fail = [&](const std::string& m) {
      errors.push_back(std::string(source) + ":" + std::to_string(lineNo) + ": " + m);
    };
    std::string_view frameField = NextField(rest);
    std::int64_t frame = 0;
    if (!ParseInt(frameField, frame) || frame < 0 || frame > 1000000000) {
      fail("expected a frame number, got '" + std::string(frameField) + "'");
      continue;
    }
    std::string_view name = NextField(rest);
    if (name.empty()) { fail("missing event after the frame number"); continue; }
    if (name == "dt") {
      float dt = 0;
      std::string_view v = NextField(rest);
      if (!ParseFloat(v, dt) || dt <= 0 || dt > 1) { fail("bad frame time '" + std::string(v) + "'"); continue; }
      if (!Trim(rest).empty()) { fail("too many values"); continue; }
      // emplace does not overwrite: after "10 dt 0.02", a line "10 dt 0.03" is reported and 0.02
      // stays.
      if (!out.frameTimes.emplace(frame, dt).second) { fail("second frame time for frame " + std::to_string(frame)); continue; }
      continue;
    }
    InputEvent e;
    std::string msg;
    if (!ParseEvent(name, rest, e, msg)) { fail(msg); continue; }
    // Events of one frame keep their order in the text, though the frames themselves may appear in
    // any order.
    out.events[frame].push_back(std::move(e));
  }
  return errors.size() == before;
}

// Without a precision, to_chars writes the shortest digits that read back as the same float,
// whatever the locale, so 0.1f gives "0.1". It adds no terminator, hence the end pointer.
std::string FormatInputNumber(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// The caller has to put the frame number in front to get a line that ParseInputTimeline accepts.
std::string FormatInputEvent(const InputEvent& e) {
  std::string s = EventName(e.type);
  auto num = [&](float v) { s += ' '; s += FormatInputNumber(v); };
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      s += ' ';
      s += KeyCodeName(e.key);
      break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
    case InputEventType::TouchBegin:
    case InputEventType::TouchMove:
      s += ' ' + std::to_string(e.index);
      num(e.x); num(e.y);
      break;
    case InputEventType::TouchEnd:
    case InputEventType::TouchCancel:
      s += ' ' + std::to_string(e.index);
      // Coordinates are left out when the event had none; writing them would turn it into an end
      // with a position when read back.
      if (e.hasPosition) { num(e.x); num(e.y); }
      break;
    case InputEventType::MouseMove:
    case InputEventType::MouseDelta:
    case InputEventType::Resize:
      num(e.x); num(e.y);
      break;
    case InputEventType::GyroRate:
    case InputEventType::Acceleration:
      num(e.x); num(e.y); num(e.z);
      break;
    case InputEventType::GyroAttitude:
      num(e.x); num(e.y); num(e.z); num(e.w);
      break;
    case InputEventType::Text:
      s += ' ' + Escape(e.text);
      break;
    case InputEventType::Quit:
    case InputEventType::PadAdded:
    case InputEventType::PadRemoved:
      break;
    case InputEventType::PadButtonDown:
    case InputEventType::PadButtonUp:
      s += ' ';
      s += PadButtonName(static_cast<PadButton>(e.index));
      break;
    case InputEventType::PadAxisMotion:
      s += ' ';
      s += PadAxisName(static_cast<PadAxis>(e.index));
      num(e.x);
      break;
  }
  return s;
}
