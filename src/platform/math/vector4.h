#pragma once
// 4D vector: homogeneous points for matrices, and packed parameters.
#include "platform/math/vector3.h"

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  // Length of the vector.
  float Magnitude() const;
  // Squared length (no square root).
  float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit-length copy; vectors shorter than 1e-5 give zero.
  Vector4 Normalized() const;
  // The x, y, z part.
  Vector3 XYZ() const { return {x, y, z}; }

  // A Vector3 extended with the given w (0 for directions, 1 for points).
  static constexpr Vector4 FromVector3(Vector3 v, float w = 0) { return {v.x, v.y, v.z, w}; }
  // (0, 0, 0, 0).
  static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
  // (1, 1, 1, 1).
  static constexpr Vector4 One() { return {1, 1, 1, 1}; }
  // Dot product.
  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Linear interpolation with t clamped to [0, 1].
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);
};

// Component-wise sum.
inline Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
// Component-wise difference.
inline Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
// Negation.
inline Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
// Scale by a number.
inline Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
// Scale by a number.
inline Vector4 operator*(float s, Vector4 a) { return a * s; }
// Divide by a number.
inline Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Equal when the squared distance is below 1e-10.
inline bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Not approximately equal.
inline bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
