#pragma once
// A black hole: once the level has started it holds the time scale at TimeScale (0 leaves it
// alone) and pulls every body within AttractionRadius (except those tagged "NonFreezingObstacle")
// towards it at ForceFactor units per second squared; bodies within RescaleRadius shrink to
// distance ÷ RescaleRadius, and within DestroyRadius they are destroyed, the player killed.
// Its own object carries no rigid body.
#include "platform/core/core.h"

class GameManagrer;

class BlackHole : public Component {
 public:
  float AttractionRadius = 2000;
  float RescaleRadius = 5;
  float DestroyRadius = 0.5f;
  float ForceFactor = 2000;
  Ref<GameManagrer> gameManager;
  float TimeScale = 1;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;
};
