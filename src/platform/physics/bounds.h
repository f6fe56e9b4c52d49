#pragma once
// An axis-aligned box in world space.
#include "platform/math/vector3.h"

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  // Full size along each axis.
  Vector3 Size() const { return extents * 2.0f; }
  // Smallest corner.
  Vector3 Min() const { return center - extents; }
  // Largest corner.
  Vector3 Max() const { return center + extents; }
  // Whether the point lies inside or on the box.
  bool Contains(Vector3 p) const {
    Vector3 a = Min(), b = Max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
};
