#pragma once
// A cubic Bezier path: anchors with tangent handles, in the local space of the path's own object
// (moving, turning or scaling the object moves the path with it). Queries are answered from a
// sampled vertex path in world space, rebuilt when the anchors or the object's pose change.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/paths/end_of_path_instruction.h"

// One anchor of a path and its two handles, as offsets from the anchor (local space).
struct BezierAnchor {
  Vector3 position;
  Vector3 handleIn;   // towards the previous anchor
  Vector3 handleOut;  // towards the next anchor
  // Scene data: "position", "handleIn", "handleOut".
  void Describe(Fields& f);
  bool operator==(const BezierAnchor&) const;
};

class BezierPath : public Component {
 public:
  // Scene data.
  std::vector<BezierAnchor> anchors;
  bool closed = false;         // the last anchor joins the first
  float vertexSpacing = 0.1f;  // target distance between samples (local units)

  // Scene data fields.
  void Describe(Fields& f) override;

  // Total length in world units.
  float Length() const;
  // World point at a distance from the start.
  Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Unit world tangent at a distance (always along the path's own direction, also when reversing).
  Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Unit world normal at a distance: −(tangent × the object's up), sideways for a level path.
  Vector3 GetNormalAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Looks along the tangent with the normal as up.
  Quaternion GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // The point of the path nearest to a world position.
  Vector3 GetClosestPointOnPath(const Vector3& worldPosition) const;
  // Distance from the start to the point of the path nearest to a world position.
  float GetClosestDistanceAlongPath(const Vector3& worldPosition) const;
  // Number of samples in the vertex path (for debugging and tests of sampling density).
  int VertexCount() const;

 private:
  struct Sample {
    float distance;  // from the start, world units
    Vector3 point;
    Vector3 tangent;
    Vector3 normal;
  };
  struct Location {
    int index;  // sample before the point
    float t;    // 0..1 towards the next sample
  };
  // Segments first..last-1 (samples first..last) and a sphere holding them all.
  struct Chunk {
    Vector3 centre;
    float radius;
    int first, last;
  };
  static constexpr std::size_t kChunkSegments = 32;
  void Refresh() const;
  float MapDistance(float distance, EndOfPathInstruction end) const;
  Location Locate(float distance, EndOfPathInstruction end) const;
  Location Closest(const Vector3& worldPosition) const;

  // Cache: the anchors and pose the samples were built from.
  mutable std::vector<BezierAnchor> builtAnchors_;
  mutable bool builtClosed_ = false;
  mutable float builtSpacing_ = 0;
  mutable bool built_ = false;
  mutable std::uint64_t builtStamp_ = 0;
  mutable bool warnedEmpty_ = false;
  mutable std::vector<Vector3> localPoints_;
  mutable std::vector<Vector3> localTangents_;
  mutable std::vector<Sample> samples_;
  mutable std::vector<Chunk> chunks_;
};
