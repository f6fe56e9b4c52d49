#pragma once
// Approximate comparisons for the math tests, printing both values on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

inline testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
  if (Vector3::Distance(actual, expected) <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual.ToString() << " expected " << expected.ToString();
}

// Same rotation (q and -q both count).
inline testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, double tolDeg = 0.01) {
  Quaternion a = actual.Normalized(), b = expected.Normalized();
  // Chord distance |a - b| = 2 sin(angle / 4) stays accurate for tiny angles, unlike acos(dot).
  auto chord = [&](float sign) {
    double dx = a.x - sign * b.x, dy = a.y - sign * b.y, dz = a.z - sign * b.z, dw = a.w - sign * b.w;
    return std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
  };
  double d = std::min(chord(1), chord(-1));
  double angleDeg = 4 * std::asin(std::min(d / 2, 1.0)) * 180 / 3.14159265358979;
  if (angleDeg <= tolDeg) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual.ToString() << " expected " << expected.ToString();
}
