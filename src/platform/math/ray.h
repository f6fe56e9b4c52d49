#pragma once
// A half-line from an origin along a unit direction (camera rays through screen points).
#include "platform/math/vector3.h"

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  // The point `distance` along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
