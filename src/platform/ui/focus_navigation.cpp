#include "platform/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>

namespace {
// Screen y grows upwards, so Up looks at larger y.
bool Horizontal(NavCommand d) { return d == NavCommand::Left || d == NavCommand::Right; }

// Lies further in the direction than the source (it may overlap it).
bool IsCandidate(NavCommand d, const Rect& src, const Rect& r) {
  switch (d) {
    case NavCommand::Left: return (src.XMax() > r.XMax() || src.x >= r.XMax()) && src.x > r.x;
    case NavCommand::Right: return (src.x < r.x || src.XMax() <= r.x) && src.XMax() < r.XMax();
    case NavCommand::Up: return (src.y < r.y || src.YMax() <= r.y) && src.YMax() < r.YMax();
    case NavCommand::Down: return (src.YMax() > r.YMax() || src.y >= r.YMax()) && src.y > r.y;
    default: return false;
  }
}

// Lies wholly beyond the source's leading edge.
bool IsBeyond(NavCommand d, const Rect& src, const Rect& r) {
  switch (d) {
    case NavCommand::Left: return src.x >= r.XMax();
    case NavCommand::Right: return src.XMax() <= r.x;
    case NavCommand::Up: return src.YMax() <= r.y;
    case NavCommand::Down: return src.y >= r.YMax();
    default: return false;
  }
}

// Overlaps the band the source sweeps when it moves in the direction.
bool InBeam(NavCommand d, const Rect& src, const Rect& r) {
  if (Horizontal(d)) return r.YMax() > src.y && r.y < src.YMax();
  return r.XMax() > src.x && r.x < src.XMax();
}

// From the source's leading edge to the target's near edge (or far edge).
float MajorDistance(NavCommand d, const Rect& src, const Rect& r, bool farEdge) {
  float v = 0;
  switch (d) {
    case NavCommand::Left: v = src.x - (farEdge ? r.x : r.XMax()); break;
    case NavCommand::Right: v = (farEdge ? r.XMax() : r.x) - src.XMax(); break;
    case NavCommand::Up: v = (farEdge ? r.YMax() : r.y) - src.YMax(); break;
    case NavCommand::Down: v = src.y - (farEdge ? r.y : r.YMax()); break;
    default: break;
  }
  return std::max(farEdge ? 1.0f : 0.0f, v);
}

float MinorDistance(NavCommand d, const Rect& src, const Rect& r) {
  const Vector2 a = src.Center(), b = r.Center();
  return Horizontal(d) ? std::fabs(a.y - b.y) : std::fabs(a.x - b.x);
}

// An in-line target beats one out of line, unless (moving up or down) the other lies wholly
// nearer than it begins.
bool BeamBeats(NavCommand d, const Rect& src, const Rect& a, const Rect& b) {
  if (InBeam(d, src, b) || !InBeam(d, src, a)) return false;
  if (!IsBeyond(d, src, b) || Horizontal(d)) return true;
  return MajorDistance(d, src, a, false) < MajorDistance(d, src, b, true);
}

// Between two in-line targets: distance along the direction weighs far more than across it.
float Weighted(NavCommand d, const Rect& src, const Rect& r) {
  const float major = MajorDistance(d, src, r, false), minor = MinorDistance(d, src, r);
  return 13 * major * major + minor * minor;
}

// Out of line: how nearly the target lies in the direction from the middle of the source's
// leading edge, over its distance (the cosine over the distance): near and straight ahead wins.
float Alignment(NavCommand d, const Rect& src, const Rect& r) {
  Vector2 from = src.Center();
  float along = 0;
  const Vector2 to = r.Center();
  switch (d) {
    case NavCommand::Left: from.x = src.x; along = from.x - to.x; break;
    case NavCommand::Right: from.x = src.XMax(); along = to.x - from.x; break;
    case NavCommand::Up: from.y = src.YMax(); along = to.y - from.y; break;
    case NavCommand::Down: from.y = src.y; along = from.y - to.y; break;
    default: break;
  }
  const Vector2 v = to - from;
  const float lengthSq = v.x * v.x + v.y * v.y;
  return along > 0 && lengthSq > 0 ? along / lengthSq : 0;
}

bool IsBetter(NavCommand d, const Rect& src, const Rect& candidate, const Rect& best) {
  if (BeamBeats(d, src, candidate, best)) return true;
  if (BeamBeats(d, src, best, candidate)) return false;
  if (InBeam(d, src, candidate) && InBeam(d, src, best)) return Weighted(d, src, candidate) < Weighted(d, src, best);
  return Alignment(d, src, candidate) > Alignment(d, src, best);
}
}  // namespace

int FindInDirection(const std::vector<NavTarget>& targets, int from, NavCommand direction) {
  if (from < 0 || from >= static_cast<int>(targets.size())) return -1;
  const Rect& src = targets[from].rect;
  int best = -1;
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    if (i == from || !IsCandidate(direction, src, targets[i].rect)) continue;
    if (best < 0 || IsBetter(direction, src, targets[i].rect, targets[best].rect)) best = i;
  }
  return best;
}
