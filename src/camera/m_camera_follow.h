#pragma once
// Trails the object tagged "Player" at a fixed offset, covering Roughness of the remaining way
// each frame.
#include "platform/core/core.h"

class M_CameraFollow : public Component {
 public:
  float Roughness = 0.9f;  // clamped to [0, 1] on the first frame
  Vector3 offset;
  Ref<Transform> Player;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
