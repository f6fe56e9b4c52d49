#pragma once
// 2D vector for UI positions, stick input and flat-plane maths.
#include <string>

struct Vector2 {
  float x = 0, y = 0;

  // Length of the vector.
  float Magnitude() const;
  // Squared length (no square root).
  float SqrMagnitude() const { return x * x + y * y; }
  // Unit-length copy; vectors shorter than 1e-5 give zero.
  Vector2 Normalized() const;
  // "(x.xx, y.yy)" with two decimals.
  std::string ToString() const;

  // (0, 0).
  static constexpr Vector2 Zero() { return {0, 0}; }
  // (1, 1).
  static constexpr Vector2 One() { return {1, 1}; }
  // Dot product.
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Distance between two points.
  static float Distance(Vector2 a, Vector2 b);
  // Linear interpolation with t clamped to [0, 1].
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  // Linear interpolation without clamping t.
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  // Component-wise sum.
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  // Component-wise difference.
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  // Scale by a number.
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Divide by a number.
  Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

// Component-wise sum.
inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
// Component-wise difference.
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
// Negation.
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
// Scale by a number.
inline Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
// Scale by a number.
inline Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
// Divide by a number.
inline Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Equal when the squared distance is below 1e-10, so rounding noise does not matter.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Not approximately equal.
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
