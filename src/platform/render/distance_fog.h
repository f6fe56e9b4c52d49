#pragma once
// A fog that depends only on how far a point is from the camera: nothing before `start`, growing
// to its full strength at `end`, scaled by `density`; the colour's alpha is how much of the colour
// the full fog lays over the picture. Image effects that are such a fog describe themselves with
// it, so the renderer can spare the sky behind a fog that hides it, and at the low quality level
// fold the fog into the camera's own pass instead of a full-screen pass over a depth copy.
#include <algorithm>

#include "platform/math/color.h"

struct DistanceFog {
  Color colour{1, 1, 1, 1};
  float start = 0, end = 2, density = 1;

  // 0 (clear) to 1 (full fog) at a distance from the camera.
  float Amount(float distance) const {
    return std::clamp((distance - start) / std::max(end - start, 1e-4f) * density, 0.0f, 1.0f);
  }
  // Everything at least `distance` away shows the fog colour alone.
  bool Hides(float distance) const { return colour.a >= 1 && density > 0 && Amount(distance) >= 1; }
};
