#pragma once
// Where a level's scenery stands: pillars, floating islands, distant silhouettes and planets laid
// out around the course's floors by a generator of its own from a fixed seed, so every run of a
// course shows the same scenery and no gameplay draw is taken.
#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/look_settings.h"

enum class SceneryMesh { Cube, Sphere };

struct SceneryPiece {
  int layer = 0;  // index into the look's layers
  int shade = 0;  // 0 .. kSceneryShades - 1: darker to lighter
  SceneryMesh mesh = SceneryMesh::Cube;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
};

inline constexpr int kSceneryShades = 3;

// The pieces of every layer around `course` (the floors' box). Pieces above the track's top stay
// clear of the corridor over it, so no scenery stands in the player's way or view of the track.
std::vector<SceneryPiece> LayOutScenery(const std::vector<SceneryLayer>& layers, const Bounds& course, std::uint32_t seed);
