#pragma once
// Restarts the level when the player drops below the line through the "FalloutPoints" markers.
#include <vector>

#include "platform/core/core.h"

class FalloutDetect : public Component {
 public:
  int UpdateRate = 2;
  Ref<Transform> player;
  std::vector<Vector3> falloutPositions;
  int lastPoint = 0;

  // One check per pass; repeats until the first fallout.
  Routine ChecksForFallout();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
};
