/*
 * Converts the list of scene names between a vector and two stored forms, binary and line-based
 * text. LoadSceneList fetches the resource bytes and passes them to DecodeSceneList, which reads
 * back the layout EncodeSceneList writes. Both readers check names with IsValidUtf8 and give up on
 * the whole list at the first bad one, so a caller gets a complete list or nullopt, not a partial
 * one. An empty list is a valid result, distinct from nullopt. No state is kept between calls.
 */
#include "platform/resources/scene_list.h"

#include <algorithm>
#include <limits>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
constexpr int kMaxPrefixBytes = 5;  // 5 x 7 bits covers a 32-bit length.

bool Fail(const std::string& why) {
  Log::Error("Scene list: " + why);
  return false;
}

// Walks one character at a time: the lead byte gives the number of continuation bytes and the top
// bits of the code point, and each continuation byte adds six bits. E2 82 AC goes from 2 to 0x82
// to 0x20AC.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // A stray continuation byte (80 to BF) or a lead byte from F8 up cannot start a character.
      return false;
    }
    // The lead byte counts too, so a three-byte character with two bytes left fails (2 <= 2)
    // before the loop reads past the end.
    if (s.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 80, for example, decodes to 0, below the two-byte minimum of 0x80.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}
}  // namespace

std::vector<std::uint8_t> EncodeSceneList(const std::vector<std::string>& names) {
  std::vector<std::uint8_t> out;
  const auto count = static_cast<std::uint32_t>(names.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(count >> shift));
  for (const std::string& name : names) {
    auto len = static_cast<std::uint32_t>(name.size());
    while (len >= 0x80) {
      // The cast keeps seven bits of the length plus the continuation flag: 300 writes AC, then
      // 300 >> 7 = 2 ends the loop and writes 02. An empty name is the single byte 00.
      out.push_back(static_cast<std::uint8_t>(len | 0x80));
      len >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(len));
    out.insert(out.end(), name.begin(), name.end());
  }
  return out;
}

std::optional<std::vector<std::string>> DecodeSceneList(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) {
    Fail("truncated count (" + std::to_string(bytes.size()) + " of 4 bytes)");
    return std::nullopt;
  }
  const std::uint32_t raw = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                            std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  // The stored count is signed, so a set top bit means a negative number.
  if (raw > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    Fail("negative count (" + std::to_string(static_cast<std::int32_t>(raw)) + ")");
    return std::nullopt;
  }
  const std::size_t count = raw;
  std::size_t pos = 4;
  std::vector<std::string> names;
  // Each name takes at least one byte, which bounds what a lying count can make us allocate.
  names.reserve(std::min(count, bytes.size() - pos));
  for (std::size_t n = 0; n < count; ++n) {
    const std::string which = "name " + std::to_string(n + 1) + " of " + std::to_string(count);
    std::uint64_t len = 0;
    int used = 0;
    for (;;) {
      if (pos >= bytes.size()) {
        Fail("truncated length of " + which);
        return std::nullopt;
      }
      if (used == kMaxPrefixBytes) {
        Fail("length of " + which + " is longer than 5 bytes");
        return std::nullopt;
      }
      const std::uint8_t b = bytes[pos++];
      // Undoes the encoder's split: AC 02 gives 44, then 44 + (2 << 7) = 300. Five groups can
      // carry 35 bits, which is why len is 64 bits wide.
      len |= std::uint64_t{b & 0x7Fu} << (7 * used);
      ++used;
      if (!(b & 0x80)) break;
    }
    if (len > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      Fail("length of " + which + " is out of range (" + std::to_string(len) + ")");
      return std::nullopt;
    }
    // Here pos is at most bytes.size(), so the subtraction cannot wrap, whereas adding len to pos
    // might on a narrow size type.
    if (len > bytes.size() - pos) {
      Fail(which + " runs past the end (" + std::to_string(len) + " bytes, " +
           std::to_string(bytes.size() - pos) + " left)");
      return std::nullopt;
    }
    std::string name(reinterpret_cast<const char*>(bytes.data() + pos), static_cast<std::size_t>(len));
    pos += static_cast<std::size_t>(len);
    if (!IsValidUtf8(name)) {
      Fail(which + " is not valid UTF-8");
      return std::nullopt;
    }
    names.push_back(std::move(name));
  }
  if (pos < bytes.size()) {
    Log::Warning("Scene list: ignoring " + std::to_string(bytes.size() - pos) +
                 " bytes after the last name");
  }
  return names;
}

std::optional<std::vector<std::string>> ParseSceneListText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> names;
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    line = Trim(line);
    // Tested after trimming, so an indented '#' also starts a comment. Skipped lines still count
    // in lineNo, which keeps the error message in step with the text.
    if (line.empty() || line.front() == '#') continue;
    if (!IsValidUtf8(line)) {
      Fail("line " + std::to_string(lineNo) + " is not valid UTF-8");
      return std::nullopt;
    }
    names.emplace_back(line);
  }
  return names;
}

std::optional<std::vector<std::string>> LoadSceneList() {
  auto bytes = Resources::LoadBytes("LevelNames/LevelNames");
  if (!bytes) return std::nullopt;
  return DecodeSceneList(*bytes);
}
