/*
 * Holds the 2D vector operations that need a square root, number formatting or clamping.
 */
#include "platform/math/vector2.h"

#include <cmath>

#include "platform/math/format.h"
#include "platform/math/mathf.h"

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const {
  float mag = Magnitude();
  // The threshold avoids dividing by a length near zero, which would turn rounding noise into a
  // direction.
  if (mag > 1e-5f) return {x / mag, y / mag};
  return Zero();
}

std::string Vector2::ToString() const {
  return "(" + FormatNumber(x, "0.00") + ", " + FormatNumber(y, "0.00") + ")";
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
