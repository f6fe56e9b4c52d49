#pragma once
// An axis-aligned box: a centre and half its size, as colliders and renderers report them.
#include <algorithm>
#include <cmath>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  // Full size along each axis.
  Vector3 Size() const { return extents * 2.0f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Center() const { return center; }
  Vector3 Extents() const { return extents; }
  // Whether the point lies inside or on the box.
  bool Contains(Vector3 p) const {
    Vector3 a = Min(), b = Max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  // Grows the box to hold the point.
  void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
  // Grows the box to hold another.
  void Encapsulate(const Bounds& b) { *this = FromMinMax(Vector3::Min(Min(), b.Min()), Vector3::Max(Max(), b.Max())); }
  // Grows the box by `amount` along every axis (half on each side).
  void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
  // The world box of this box's eight corners under an affine matrix.
  Bounds Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 r;
    for (int row = 0; row < 3; ++row)
      r[row] = std::abs(m(row, 0)) * extents.x + std::abs(m(row, 1)) * extents.y + std::abs(m(row, 2)) * extents.z;
    return {c, r};
  }
};
