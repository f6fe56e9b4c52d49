#pragma once
// Axis-aligned box in world or mesh space, for frustum tests.
#include <algorithm>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};

  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Extents() const { return (max - min) * 0.5f; }
  // Grows the box to hold the point.
  void Encapsulate(Vector3 p) {
    min = Vector3::Min(min, p);
    max = Vector3::Max(max, p);
  }
  // The world box of this box's eight corners under an affine matrix.
  Bounds Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(Center());
    Vector3 e = Extents();
    Vector3 r;
    for (int row = 0; row < 3; ++row)
      r[row] = std::abs(m(row, 0)) * e.x + std::abs(m(row, 1)) * e.y + std::abs(m(row, 2)) * e.z;
    return {c - r, c + r};
  }
};
