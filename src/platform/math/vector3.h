#pragma once
// 3D vector. World axes are left-handed with y up: +x right, +y up, +z forward.
#include <string>

struct Vector3 {
  float x = 0, y = 0, z = 0;

  // Length of the vector.
  float Magnitude() const;
  // Squared length (no square root).
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit-length copy; vectors shorter than 1e-5 give zero.
  Vector3 Normalized() const;
  // Makes this vector unit length (zero when shorter than 1e-5).
  void Normalize() { *this = Normalized(); }
  // "(x.xx, y.yy, z.zz)" with two decimals.
  std::string ToString() const;
  // Component by index 0..2; other indices log an error and give a scratch value.
  float& operator[](int i);
  // Component by index 0..2; other indices log an error and give 0.
  float operator[](int i) const;

  // (0, 0, 0).
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  // (1, 1, 1).
  static constexpr Vector3 One() { return {1, 1, 1}; }
  // (0, 1, 0).
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  // (0, -1, 0).
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  // (0, 0, 1).
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  // (0, 0, -1).
  static constexpr Vector3 Back() { return {0, 0, -1}; }
  // (-1, 0, 0).
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  // (1, 0, 0).
  static constexpr Vector3 Right() { return {1, 0, 0}; }

  // Dot product.
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross product (Cross(Right, Up) is Forward).
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Distance between two points.
  static float Distance(Vector3 a, Vector3 b);
  // Linear interpolation with t clamped to [0, 1].
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  // Linear interpolation without clamping t.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Turns direction by angle and blends length linearly; t clamped to [0, 1].
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // Slerp without clamping t.
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  // Moves current towards target by at most maxDistanceDelta, never overshooting.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Unsigned angle between two directions in degrees, [0, 180]; 0 when either is zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle from `from` to `to` in degrees, negative when turning clockwise about axis.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Component-wise product.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Projection of v onto the line along onNormal (zero for a zero normal).
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // v with its component along planeNormal removed.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // v shortened to at most maxLength.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Component-wise minimum.
  static Vector3 Min(Vector3 a, Vector3 b);
  // Component-wise maximum.
  static Vector3 Max(Vector3 a, Vector3 b);
  // Mirror of inDirection off the plane with the given (unit) normal.
  static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
  // Vector form of Mathf::SmoothDamp: eases towards target over about smoothTime seconds, never overshooting.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  // Component-wise sum.
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  // Component-wise difference.
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  // Scale by a number.
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Divide by a number.
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

// Component-wise sum.
inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// Component-wise difference.
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Negation.
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
// Scale by a number.
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// Scale by a number.
inline Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
// Divide by a number.
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Equal when the squared distance is below 1e-10, so rounding noise does not matter.
inline bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
// Not approximately equal.
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
