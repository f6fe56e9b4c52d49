#pragma once
// Rotation as a unit quaternion. Euler angles are degrees applied z, then x, then y.
#include <string>

#include "platform/math/vector3.h"

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  // No rotation.
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // Rotation by z degrees about z, then x about x, then y about y.
  static Quaternion Euler(float x, float y, float z);
  // Euler(v.x, v.y, v.z).
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Rotation by angle degrees about axis (identity for a zero axis).
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
  // A zero forward logs and gives identity; forward parallel to up turns +z onto forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // Shortest rotation turning direction `from` onto `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // The opposite rotation.
  static Quaternion Inverse(Quaternion q);
  // Spherical interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Spherical interpolation without clamping t.
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation without clamping t.
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Angle in degrees between two rotations, [0, 180].
  static float Angle(Quaternion a, Quaternion b);
  // Four-component dot product.
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // `from` turned towards `to` by at most maxDegreesDelta.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  // Euler angles in degrees (z, then x, then y), each in [0, 360).
  Vector3 EulerAngles() const;
  // Unit-length copy (identity when the length is zero).
  Quaternion Normalized() const;
  // Angle in degrees [0, 360] and unit axis; identity gives angle 0 and axis +x.
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // "(x.xxxxx, y.yyyyy, z.zzzzz, w.wwwww)".
  std::string ToString() const;
};

// Applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b);
// Rotates a vector.
Vector3 operator*(Quaternion q, Vector3 v);
// Same rotation (dot product above 1 - 1e-6; q and -q compare unequal).
inline bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }
// Different rotation.
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
