#pragma once
// An axis-aligned rectangle, origin at its lower-left corner (widgets measure y upwards).
#include "platform/math/vector2.h"

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  // Right edge.
  float XMax() const { return x + width; }
  // Top edge.
  float YMax() const { return y + height; }
  // Centre point.
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Inside or on the edge.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};
