/*
 * Gives the 4D vector its length, unit copy and clamped blend, with w counted like the other
 * components.
 */
#include "platform/math/vector4.h"

#include <cmath>

#include "platform/math/mathf.h"

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const {
  float mag = Magnitude();
  if (mag > 1e-5f) return *this / mag;
  return Zero();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
