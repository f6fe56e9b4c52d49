#pragma once
// Moves its object along a Bezier path at a steady speed, facing along the path.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/paths/bezier_path.h"

class PathFollower : public Component {
 public:
  // Scene data.
  Ref<BezierPath> path;
  float speed = 5;  // world units per second of game time
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
  float distanceTravelled = 0;

  // Scene data fields.
  void Describe(Fields& f) override;
  // Advances by speed × frame time and places the object on the path.
  void OnUpdate() override;

 private:
  bool warnedNoPath_ = false;
};
