#pragma once
// Linear RGBA colour with float channels (normally 0..1).
#include <string>
#include <string_view>

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  // (1, 1, 1, 1).
  static constexpr Color White() { return {1, 1, 1, 1}; }
  // (0, 0, 0, 1).
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  // (1, 0, 0, 1).
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  // (0, 1, 0, 1).
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  // (0, 0, 1, 1).
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // (1, 0.92, 0.016, 1): a warmer yellow than pure (1, 1, 0).
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  // (0, 1, 1, 1).
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  // (1, 0, 1, 1).
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  // (0.5, 0.5, 0.5, 1).
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // Same as Gray().
  static constexpr Color Grey() { return Gray(); }
  // (0, 0, 0, 0).
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // Channel-wise interpolation with t clamped to [0, 1].
  static Color Lerp(Color a, Color b, float t);
  // Channel-wise interpolation without clamping t.
  static Color LerpUnclamped(Color a, Color b, float t);
  // Parses "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (hex, any case) or an HTML colour name
  // (red, navy, orange...). Returns false and leaves `out` untouched on anything else.
  static bool TryParseHtml(std::string_view text, Color& out);
  // "#RRGGBBAA" with channels clamped to [0, 1] and rounded to bytes; TryParseHtml reads it back.
  std::string ToHex() const;
};

// Channel-wise product (tinting).
inline Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// All channels scaled.
inline Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
// All channels scaled.
inline Color operator*(float s, Color c) { return c * s; }
// All channels divided.
inline Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Channel-wise sum.
inline Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
// Channel-wise difference.
inline Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Equal when the squared channel distance is below 1e-10.
bool operator==(Color x, Color y);
// Not approximately equal.
inline bool operator!=(Color x, Color y) { return !(x == y); }
