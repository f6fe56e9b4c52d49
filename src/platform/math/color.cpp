/*
 * Blends and compares colours and converts them to and from text. Parsing takes one of two routes
 * by the first character: a name looked up in a fixed table, or hex digits widened to bytes and
 * divided by 255. Writing goes the other way, clamping each channel and rounding it to a byte, so
 * values outside 0..1 do not survive a round trip.
 */
#include "platform/math/color.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/math/mathf.h"

namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

constexpr NamedColor kNames[] = {
    {"red", 0xff0000},     {"cyan", 0x00ffff},      {"blue", 0x0000ff},  {"darkblue", 0x0000a0},
    {"lightblue", 0xadd8e6}, {"purple", 0x800080},  {"yellow", 0xffff00}, {"lime", 0x00ff00},
    {"fuchsia", 0xff00ff}, {"white", 0xffffff},     {"silver", 0xc0c0c0}, {"grey", 0x808080},
    {"gray", 0x808080},    {"black", 0x000000},     {"orange", 0xffa500}, {"brown", 0xa52a2a},
    {"maroon", 0x800000},  {"green", 0x008000},     {"olive", 0x808000}, {"navy", 0x000080},
    {"teal", 0x008080},    {"aqua", 0x00ffff},      {"magenta", 0xff00ff},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

int ToByte(float channel) {
  // Clamp01 lets NaN through because both its comparisons fail, and converting NaN to int is
  // undefined, so it becomes 0 here.
  if (std::isnan(channel)) return 0;
  return static_cast<int>(std::nearbyint(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Color::TryParseHtml(std::string_view text, Color& out) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    for (const auto& named : kNames) {
      if (EqualsIgnoreCase(text, named.name)) {
        // "orange" is 0xffa500, which splits into 255, 165, 0; a name gives alpha 1.
        out = {((named.rgb >> 16) & 0xff) / 255.0f, ((named.rgb >> 8) & 0xff) / 255.0f, (named.rgb & 0xff) / 255.0f, 1};
        return true;
      }
    }
    return false;
  }
  std::string_view hex = text.substr(1);
  size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int digits[8];
  for (size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return false;
  }
  // Alpha starts at 255, so forms without alpha digits stay opaque: "#f80" has digits 15, 8, 0 and
  // gives bytes 255, 136, 0, 255.
  int bytes[4] = {0, 0, 0, 255};
  bool shortForm = n <= 4;
  size_t channels = shortForm ? n : n / 2;
  for (size_t c = 0; c < channels; ++c) {
    // Short forms repeat each digit: "#f80" is "#ff8800".
    bytes[c] = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
  }
  out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
  return true;
}

std::string Color::ToHex() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
  return buf;
}

bool operator==(Color x, Color y) {
  float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  // The limit is on the squared distance, so colours closer than about 1e-5 match. A NaN channel
  // makes the comparison false.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
