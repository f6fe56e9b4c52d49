/*
 * Turns tagged text into coloured runs and breaks runs into lines. ParseRichText tokenizes, pairs
 * the tags and then walks the tokens with a colour stack; LayoutTextLines splits the runs into
 * measured characters, places them on lines and merges them back into runs. Widths come from one
 * shared, replaceable measuring function, so layouts made before and after SetTextMeasure can
 * differ.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <optional>

#include "platform/ui/ui_painter.h"

namespace {

struct NamedColor {
  const char* name;
  unsigned rgb;
};
// The colour names widget texts accept, with the values rich-text tags conventionally use.
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00ffff},      {"black", 0x000000},    {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},      {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},      {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},   {"maroon", 0x800000},   {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},    {"purple", 0x800080},   {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},    {"yellow", 0xffff00},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts '#' plus 6 or 8 hex digits; without the last pair alpha stays 1. Each pair is scaled to
// 0..1, so "#ff8000" gives 1, 128/255, 0. `out` is written only on success.
bool ParseHexColor(std::string_view s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = HexDigit(s[i + 1]);
    const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

bool ParseColorValue(std::string_view v, Color& out) {
  // Quotes are stripped only as a matching pair; the size check keeps a lone quote from counting
  // as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') return ParseHexColor(v, out);
  return RichTextColor(v, out);
}

struct Token {
  enum Kind { Literal, Open, Close } kind;
  std::string_view text;  // the literal text, or the tag as written
  Color color;
  bool paired = false;
};

// Splits the text into literals and well-formed colour tags. The tokens are views into `s`, which
// must outlive them.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  std::size_t literalStart = 0;
  auto flush = [&](std::size_t end) {
    if (end > literalStart) out.push_back({Token::Literal, s.substr(literalStart, end - literalStart), {}});
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') continue;
    const std::size_t close = s.find('>', i);
    // With no '>' left, no later '<' can be a tag either, so the rest becomes literal.
    if (close == std::string_view::npos) break;
    const std::string_view tag = s.substr(i, close - i + 1);
    Token t{Token::Literal, tag, {}};
    if (tag == "</color>") {
      t.kind = Token::Close;
    } else if (tag.starts_with("<color=")) {
      // Drops the 7 characters of "<color=" and the final '>': "<color=red>" has 11 characters,
      // leaving 3.
      const std::string_view value = tag.substr(7, tag.size() - 8);
      // A '<' inside means this '<' did not start a tag; the next one may.
      if (value.find('<') == std::string_view::npos && ParseColorValue(value, t.color)) t.kind = Token::Open;
    }
    // literalStart stays put, so the rejected tag joins the surrounding literal text.
    if (t.kind == Token::Literal) continue;
    flush(i);
    out.push_back(t);
    literalStart = close + 1;
    i = close;
  }
  flush(s.size());
  return out;
}

// Number of bytes of the UTF-8 character starting with byte c (1 for stray bytes).
std::size_t Utf8Length(unsigned char c) {
  if (c >= 0xf0) return 4;
  if (c >= 0xe0) return 3;
  if (c >= 0xc0) return 2;
  return 1;
}

// Picks the bit layout by the slice's length, not its lead byte. The slice must not be empty, and
// continuation bytes are not checked.
char32_t DecodeUtf8(std::string_view ch) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
  switch (ch.size()) {
    case 2: return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
    case 3: return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
    default: return b(0);
  }
}

// CJK ideographs, kana, Hangul and full-width forms may break anywhere.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7a3) ||
         (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x20000 && c <= 0x3fffd);
}

// Fallback measure used until SetTextMeasure supplies another: at size 20 a space is 5 wide, a
// wide character 20 and anything else 10.
float EstimateWidth(std::string_view ch, float fontSize) {
  const char32_t c = DecodeUtf8(ch);
  if (c == ' ') return fontSize * 0.25f;
  if (IsWide(c)) return fontSize;
  return fontSize * 0.5f;
}

// A function-local static, so the slot is initialised on first use, even from another file's
// static initialiser.
TextMeasureFn& MeasureSlot() {
  static TextMeasureFn fn = EstimateWidth;
  return fn;
}

// One character to place; `text` points into the caller's runs, which must stay unchanged during
// layout.
struct Glyph {
  std::string_view text;
  Color color;
  float width;
  bool space;
  bool newline;
  bool wide;
};

void AppendRun(std::vector<TextRun>& runs, std::string_view text, Color c) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == c) runs.back().text.append(text);
  else runs.push_back({std::string(text), c});
}

}  // namespace

const TextMeasureFn& TextMeasure() { return MeasureSlot(); }

// An empty function restores the estimate, so the slot stays callable.
void SetTextMeasure(TextMeasureFn fn) { MeasureSlot() = fn ? std::move(fn) : TextMeasureFn(EstimateWidth); }

bool RichTextColor(std::string_view name, Color& out) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& n : kNamed) {
    if (lower == n.name) {
      // Unpacks 0xrrggbb with full alpha: orange, 0xffa500, gives 1, 165/255, 0.
      out = {((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1};
      return true;
    }
  }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
  std::vector<Token> tokens = Tokenize(text);
  // Pair each closing tag with the nearest open one; whatever stays unpaired is plain text.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == Token::Open) {
      open.push_back(i);
    } else if (tokens[i].kind == Token::Close && !open.empty()) {
      // Both ends are marked, so the stack below pushes and pops evenly. In
      // "<color=red><color=blue>x</color>" the blue tag is paired and the red one is shown as
      // text.
      tokens[i].paired = tokens[open.back()].paired = true;
      open.pop_back();
    }
  }
  std::vector<TextRun> runs;
  // The base colour is never popped, since a paired closing tag always follows its opening one.
  std::vector<Color> stack{base};
  for (const Token& t : tokens) {
    if (t.kind == Token::Open && t.paired) stack.push_back(t.color);
    else if (t.kind == Token::Close && t.paired) stack.pop_back();
    else AppendRun(runs, t.text, stack.back());
  }
  return runs;
}

std::vector<TextLineLayout> LayoutTextLines(const std::vector<TextRun>& runs, float fontSize, float maxWidth) {
  const TextMeasureFn& measure = TextMeasure();
  std::vector<Glyph> glyphs;
  for (const TextRun& r : runs) {
    std::string_view s = r.text;
    for (std::size_t i = 0; i < s.size();) {
      // Limits the length to the bytes left, so a character cut off at the end of a run is not
      // read past it.
      const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(s[i])), s.size() - i);
      const std::string_view ch = s.substr(i, n);
      const bool nl = ch == "\n";
      // Carriage returns are dropped, so "\r\n" makes a single break.
      if (ch != "\r") {
        const char32_t cp = DecodeUtf8(ch);
        glyphs.push_back({ch, r.color, nl ? 0.0f : measure(ch, fontSize), ch == " " || ch == "\t", nl, IsWide(cp)});
      }
      i += n;
    }
  }

  // Starts with one line, so empty text still yields one empty line. The lines point into
  // `glyphs`, which must not grow from here on.
  std::vector<std::vector<const Glyph*>> lines(1);
  std::vector<float> widths(1, 0.0f);
  auto newLine = [&] {
    lines.emplace_back();
    widths.push_back(0);
  };
  for (std::size_t i = 0; i < glyphs.size();) {
    const Glyph& g = glyphs[i];
    if (g.newline) {
      newLine();
      ++i;
      continue;
    }
    if (g.space) {
      // A space at a wrap point is dropped; otherwise it stays.
      if (maxWidth > 0 && widths.back() + g.width > maxWidth && !lines.back().empty()) {
        newLine();
      } else {
        lines.back().push_back(&g);
        widths.back() += g.width;
      }
      ++i;
      continue;
    }
    // One unbreakable unit: a CJK character, or a run of other non-space characters.
    std::size_t end = i + 1;
    if (!g.wide) {
      while (end < glyphs.size() && !glyphs[end].space && !glyphs[end].newline && !glyphs[end].wide) ++end;
    }
    float w = 0;
    for (std::size_t k = i; k < end; ++k) w += glyphs[k].width;
    // Moves the whole unit down if it does not fit. With the estimate at size 10 and maxWidth 40,
    // "aaaa bbbbb" needs 20 + 2.5 + 25 = 47.5, so the space is removed and the lines are 20 and 25
    // wide.
    if (maxWidth > 0 && widths.back() + w > maxWidth && !lines.back().empty()) {
      // Trailing spaces do not count against the wrapped line.
      while (!lines.back().empty() && lines.back().back()->space) {
        widths.back() -= lines.back().back()->width;
        lines.back().pop_back();
      }
      newLine();
    }
    // The empty-line check puts at least one character on each line, so a character wider than
    // maxWidth overflows instead of wrapping forever.
    for (std::size_t k = i; k < end; ++k) {
      // A word longer than a whole line breaks between characters.
      if (maxWidth > 0 && widths.back() + glyphs[k].width > maxWidth && !lines.back().empty()) newLine();
      lines.back().push_back(&glyphs[k]);
      widths.back() += glyphs[k].width;
    }
    i = end;
  }

  std::vector<TextLineLayout> out(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // Neighbouring characters of one colour merge again, and their text is copied, so the result
    // does not depend on the input runs.
    for (const Glyph* g : lines[l]) AppendRun(out[l].runs, g->text, g->color);
    out[l].width = widths[l];
  }
  return out;
}
