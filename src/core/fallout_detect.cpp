/*
 * Watches the player's height against a floor made of straight segments between marker positions
 * sorted by z. OnCreate copies and sorts the positions once, so moving a marker later has no
 * effect; OnStart finds the player and starts the routine. Each pass advances lastPoint by at most
 * one segment, works out the floor at the player's z and restarts the level through the game
 * manager if the player is under it.
 */
#include "core/fallout_detect.h"

#include <algorithm>

#include "core/game_managrer.h"
#include "core/hub.h"
#include "platform/math/format.h"

void FalloutDetect::Describe(Fields& f) {
  f.Field("UpdateRate", UpdateRate);
  f.Field("player", player);
  f.Field("falloutPositions", falloutPositions);
  f.Field("lastPoint", lastPoint);
  f.Routine("ChecksForFallout", &FalloutDetect::ChecksForFallout);
}

void FalloutDetect::OnCreate() {
  const std::vector<SceneObject*> points = SceneObject::FindAllWithTag("FalloutPoints");
  if (points.empty()) {
    Log::Warning("FalloutDetector: detector is enabled but no points are set.");
    SetEnabled(false);
    return;
  }
  falloutPositions.clear();
  for (SceneObject* p : points) falloutPositions.push_back(p->transform.Position());
  // Points with equal z keep the order they were found in.
  std::stable_sort(falloutPositions.begin(), falloutPositions.end(),
                   [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
}

void FalloutDetect::OnStart() {
  SceneObject* p = SceneObject::FindWithTag("Player");
  player = p ? &p->transform : nullptr;
  StartRoutine("ChecksForFallout");
}

Routine FalloutDetect::ChecksForFallout() {
  while (true) {
    if (!player || falloutPositions.empty()) {
      Log::Warning("FalloutDetector: no player or no points to check against.");
      co_return;
    }
    const Vector3 pos = player->Position();
    const float z = pos.z;
    const int count = static_cast<int>(falloutPositions.size());
    // Keeps the indexing below in range whatever value the field held.
    lastPoint = std::clamp(lastPoint, 0, count - 1);
    if (lastPoint + 1 < count && z > falloutPositions[lastPoint + 1].z) {
      ++lastPoint;
      Log::Info("Currently at point" + std::to_string(lastPoint + 1));
    }
    const Vector3& c = falloutPositions[lastPoint];
    // Past the last marker the slope stays 0, which extends the floor level from it.
    float slope = 0;
    if (lastPoint + 1 < count) {
      const Vector3& n = falloutPositions[lastPoint + 1];
      // Two points at one z have no line between them: treat that segment as level.
      if (n.z != c.z) slope = (n.y - c.y) / (n.z - c.z);
    }
    // With c at y 10, z 0 and the next point at y 0, z 100, the slope is -0.1, so at z 50 the
    // floor is at 5.
    const float threshold = c.y + slope * (z - c.z);
    if (pos.y < threshold) {
      if (GameManagrer* gm = Hub::GameManager()) gm->Restart();
      Log::Info("FalloutDetector: Player fallout -- threshold: " + FloatToString(threshold));
      co_return;
    }
    // Whole-number wait: any rate above 1 checks again on the next frame.
    const int wait = UpdateRate != 0 ? 1 / UpdateRate : 0;
    co_await Wait::Seconds(static_cast<float>(std::max(wait, 0)));
  }
}
