/*
 * Turns Bezier anchors into a chain of straight segments and answers queries by distance or by
 * nearest point. Refresh builds the cached samples, each with a world point, tangent, normal and
 * running distance. Locate and Closest call it first, then return a segment index and a fraction,
 * which the public getters use to blend two neighbouring samples. The cache is updated inside
 * const methods, so samples_ must not be read before one of these calls has run.
 */
#include "platform/paths/bezier_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"

namespace {
constexpr int kMinDivisions = 8;
// Bounds the work and memory one segment can take when the spacing is tiny.
constexpr int kMaxDivisions = 4096;

Vector3 Cubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// The length of the result depends on the handles, so callers normalise it before using it as a
// direction.
Vector3 CubicDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float u = 1 - t;
  return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

// Compares exactly, because the Vector3 == operator accepts small differences and would hide a
// small edit from Refresh.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

void BezierAnchor::Describe(Fields& f) {
  f.Field("position", position);
  f.Field("handleIn", handleIn);
  f.Field("handleOut", handleOut);
}

bool BezierAnchor::operator==(const BezierAnchor& o) const {
  return Same(position, o.position) && Same(handleIn, o.handleIn) && Same(handleOut, o.handleOut);
}

void BezierPath::Describe(Fields& f) {
  f.Field("anchors", anchors);
  f.Field("closed", closed);
  f.Field("vertexSpacing", vertexSpacing);
}

// Rebuilds in two stages. The local curve depends on the anchors, closed and vertexSpacing; the
// world samples depend on that curve and the transform. A moved object therefore repeats only the
// second stage, and an unchanged path returns after the comparison.
void BezierPath::Refresh() const {
  const bool shapeSame = built_ && builtClosed_ == closed && builtSpacing_ == vertexSpacing && builtAnchors_ == anchors;
  const std::uint64_t stamp = transform ? transform->WorldChangeStamp() : 0;
  if (shapeSame && stamp == builtStamp_) return;

  if (!shapeSame) {
    localPoints_.clear();
    localTangents_.clear();
    const int n = static_cast<int>(anchors.size());
    if (n < 2) {
      // The flag limits the warning to once per path, though the shape may be rebuilt many times.
      if (!warnedEmpty_) {
        Log::Warning("BezierPath: " + DebugName() + " needs at least two anchors; it is a single point");
        warnedEmpty_ = true;
      }
      // One sample is always stored, so the getters can read samples_[0] even without anchors.
      localPoints_.push_back(n == 1 ? anchors[0].position : Vector3::Zero());
      localTangents_.push_back(Vector3::Forward());
    } else {
      const float spacing = std::max(vertexSpacing, 0.001f);
      // A closed path has one more segment, from the last anchor back to the first: four anchors
      // give four segments closed and three open.
      const int segments = closed ? n : n - 1;
      Vector3 lastTangent = Vector3::Forward();
      for (int s = 0; s < segments; ++s) {
        const BezierAnchor& a = anchors[s];
        const BezierAnchor& b = anchors[(s + 1) % n];
        // Handles are offsets from their anchor, not positions of their own.
        const Vector3 p0 = a.position, p1 = a.position + a.handleOut, p2 = b.position + b.handleIn, p3 = b.position;
        // The control net bounds the curve's length, so this spacing is never coarser than asked.
        const float net = Vector3::Distance(p0, p1) + Vector3::Distance(p1, p2) + Vector3::Distance(p2, p3);
        // A net of 10 with spacing 0.5 gives 20 divisions; a net of 1 gives 2, raised to 8 so
        // short bends stay smooth.
        const int divisions = std::clamp(static_cast<int>(std::ceil(net / spacing)), kMinDivisions, kMaxDivisions);
        // Later segments skip j = 0, since their first point is the end of the segment before. Two
        // segments of 8 divisions give 17 points, and the joint keeps the incoming tangent.
        for (int j = (s == 0 ? 0 : 1); j <= divisions; ++j) {
          const float t = static_cast<float>(j) / divisions;
          Vector3 d = CubicDerivative(p0, p1, p2, p3, t);
          // A zero handle gives a zero derivative at its anchor: fall back to the chord.
          if (d.SqrMagnitude() < 1e-12f) d = p3 - p0;
          // Both ends may coincide as well, leaving no chord; the previous direction then carries
          // on.
          if (d.SqrMagnitude() < 1e-12f) d = lastTangent;
          lastTangent = d.Normalized();
          localPoints_.push_back(Cubic(p0, p1, p2, p3, t));
          localTangents_.push_back(lastTangent);
        }
      }
    }
    // Remembers the inputs of this build for the comparison at the top.
    builtAnchors_ = anchors;
    builtClosed_ = closed;
    builtSpacing_ = vertexSpacing;
    built_ = true;
  }

  samples_.clear();
  samples_.reserve(localPoints_.size());
  const Vector3 up = transform ? transform->Up() : Vector3::Up();
  const Vector3 fallbackNormal = transform ? transform->Right() : Vector3::Right();
  float distance = 0;
  for (std::size_t i = 0; i < localPoints_.size(); ++i) {
    Sample s;
    s.point = transform ? transform->TransformPoint(localPoints_[i]) : localPoints_[i];
    // Scale can change a tangent's length, so it is normalised again; a scale that flattens it to
    // zero falls back to the object's forward axis.
    Vector3 tangent = transform ? transform->TransformVector(localTangents_[i]).Normalized() : localTangents_[i];
    if (tangent.SqrMagnitude() < 1e-12f) tangent = transform ? transform->Forward() : Vector3::Forward();
    s.tangent = tangent;
    // Sideways normal, as path libraries do for paths in a plane; a vertical tangent keeps the last one.
    Vector3 normal = (-Vector3::Cross(tangent, up)).Normalized();
    if (normal.SqrMagnitude() < 1e-12f) normal = i > 0 ? samples_.back().normal : fallbackNormal;
    s.normal = normal;
    // Distances add up the straight pieces between world points, so they include the object's
    // scale. They never decrease, which the binary search in Locate needs.
    if (i > 0) distance += Vector3::Distance(samples_.back().point, s.point);
    s.distance = distance;
    samples_.push_back(s);
  }
  // Chunks of segments with a sphere around each: a closest-point query skips the chunks that
  // cannot hold anything nearer than what it has found.
  chunks_.clear();
  // Neighbouring chunks share a sample, the last of one being the first of the next, so each
  // segment belongs to exactly one chunk. A single sample makes no chunk.
  for (std::size_t first = 0; first + 1 < samples_.size(); first += kChunkSegments) {
    const std::size_t last = std::min(first + kChunkSegments, samples_.size() - 1);
    Vector3 lo = samples_[first].point, hi = lo;
    for (std::size_t i = first; i <= last; ++i) {
      lo = Vector3::Min(lo, samples_[i].point);
      hi = Vector3::Max(hi, samples_[i].point);
    }
    Chunk c{(lo + hi) * 0.5f, 0, static_cast<int>(first), static_cast<int>(last)};
    // A sphere that holds both ends of a segment holds the whole segment, so measuring the samples
    // is enough.
    for (std::size_t i = first; i <= last; ++i) c.radius = std::max(c.radius, Vector3::Distance(c.centre, samples_[i].point));
    chunks_.push_back(c);
  }
  builtStamp_ = stamp;
}

// Brings a distance into the path's range; samples_ must already be filled. With length 10, a
// distance of 12 becomes 2 for Loop, 8 for Reverse and 10 for Stop.
float BezierPath::MapDistance(float distance, EndOfPathInstruction end) const {
  const float length = samples_.back().distance;
  // A path without length, or a NaN or infinite distance, maps to the start.
  if (length <= 0 || !std::isfinite(distance)) return 0;
  switch (end) {
    case EndOfPathInstruction::Loop:
      return Mathf::Repeat(distance, length);
    case EndOfPathInstruction::Reverse:
      return Mathf::PingPong(distance, length);
    case EndOfPathInstruction::Stop:
      break;
  }
  return Mathf::Clamp(distance, 0, length);
}

BezierPath::Location BezierPath::Locate(float distance, EndOfPathInstruction end) const {
  Refresh();
  if (samples_.size() < 2) return {0, 0};
  const float d = MapDistance(distance, end);
  // Finds the first sample beyond d; the one before it starts the segment. With sample distances
  // 0, 2 and 5, d = 3 gives index 1 and a fraction of 1/3.
  auto it = std::upper_bound(samples_.begin(), samples_.end(), d,
                             [](float value, const Sample& s) { return value < s.distance; });
  int next = static_cast<int>(it - samples_.begin());
  // At the full length no sample lies beyond d, so the last segment is used.
  next = std::clamp(next, 1, static_cast<int>(samples_.size()) - 1);
  const Sample& a = samples_[next - 1];
  const Sample& b = samples_[next];
  const float span = b.distance - a.distance;
  return {next - 1, span > 0 ? Mathf::Clamp01((d - a.distance) / span) : 0};
}

BezierPath::Location BezierPath::Closest(const Vector3& p) const {
  Refresh();
  Location best{0, 0};
  // Starts from the first sample, which is also the answer for a path of one point.
  float bestSqr = (samples_[0].point - p).SqrMagnitude();
  // The first segment of least distance, as a scan of them all in order would find it.
  auto scan = [&](const Chunk& c) {
    for (int i = c.first; i < c.last; ++i) {
      const Vector3 a = samples_[i].point;
      const Vector3 ab = samples_[i + 1].point - a;
      const float abSqr = ab.SqrMagnitude();
      // Projects p onto the segment's line and clamps to its ends; a segment without length uses
      // its start.
      const float t = abSqr > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / abSqr) : 0;
      const float sqr = (a + ab * t - p).SqrMagnitude();
      // On a tie the lower index wins, so the order in which chunks are scanned does not affect
      // the result.
      if (sqr < bestSqr || (sqr == bestSqr && i < best.index)) {
        bestSqr = sqr;
        best = {i, t};
      }
    }
  };
  // No point in the chunk can be nearer than this. A centre 7 away with radius 2 gives 25; a p
  // inside the sphere gives 0.
  auto lowerBound = [&](const Chunk& c) {
    const float d = std::max(Vector3::Distance(c.centre, p) - c.radius, 0.0f);
    return d * d;
  };
  if (chunks_.empty()) return best;
  // The likeliest chunk first gives a bound that rules most of the others out.
  const Chunk* nearest = &chunks_[0];
  for (const Chunk& c : chunks_)
    if (lowerBound(c) < lowerBound(*nearest)) nearest = &c;
  scan(*nearest);
  // bestSqr shrinks as chunks are scanned, so later chunks face a stricter test.
  for (const Chunk& c : chunks_) {
    // A little slack for rounding, so a chunk that ties with the best is still looked at.
    if (&c != nearest && lowerBound(c) <= bestSqr * 1.0001f + 1e-6f) scan(c);
  }
  return best;
}

float BezierPath::Length() const {
  Refresh();
  // A path of a single point has length 0.
  return samples_.back().distance;
}

int BezierPath::VertexCount() const {
  Refresh();
  // Joints between segments count once, but a closed path holds its first point again at the end.
  return static_cast<int>(samples_.size());
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  const Location l = Locate(distance, end);
  // Locate has refreshed the samples by now. With one sample, index + 1 would read past the end.
  if (samples_.size() < 2) return samples_[0].point;
  return Vector3::LerpUnclamped(samples_[l.index].point, samples_[l.index + 1].point, l.t);
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  const Location l = Locate(distance, end);
  if (samples_.size() < 2) return samples_[0].tangent;
  // Blending two unit vectors shortens them, so the result is normalised. Opposite tangents can
  // cancel to zero, and then the tangent at the segment's start is used.
  const Vector3 d = Vector3::LerpUnclamped(samples_[l.index].tangent, samples_[l.index + 1].tangent, l.t).Normalized();
  return d.SqrMagnitude() > 0 ? d : samples_[l.index].tangent;
}

Vector3 BezierPath::GetNormalAtDistance(float distance, EndOfPathInstruction end) const {
  const Location l = Locate(distance, end);
  if (samples_.size() < 2) return samples_[0].normal;
  const Vector3 n = Vector3::LerpUnclamped(samples_[l.index].normal, samples_[l.index + 1].normal, l.t).Normalized();
  return n.SqrMagnitude() > 0 ? n : samples_[l.index].normal;
}

Quaternion BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  // The path direction becomes forward and the sideways normal serves as the up hint, so an object
  // turned this way has its up axis pointing to the side of the path.
  return Quaternion::LookRotation(GetDirectionAtDistance(distance, end), GetNormalAtDistance(distance, end));
}

Vector3 BezierPath::GetClosestPointOnPath(const Vector3& worldPosition) const {
  const Location l = Closest(worldPosition);
  if (samples_.size() < 2) return samples_[0].point;
  return Vector3::LerpUnclamped(samples_[l.index].point, samples_[l.index + 1].point, l.t);
}

float BezierPath::GetClosestDistanceAlongPath(const Vector3& worldPosition) const {
  const Location l = Closest(worldPosition);
  if (samples_.size() < 2) return 0;
  // Blends the running distances with the same index and fraction as the closest point, so passing
  // the result to GetPointAtDistance with Stop leads back to that point, within rounding.
  return Mathf::LerpUnclamped(samples_[l.index].distance, samples_[l.index + 1].distance, l.t);
}
