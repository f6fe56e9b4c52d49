#pragma once
// Moves a camera from its first-frame position towards that position + DeltaPosition at half
// DeltaPosition's length per second.
#include "platform/core/core.h"
#include "platform/math/vector3.h"

class CameraWider : public Component {
 public:
  Vector3 DeltaPosition;
  Vector3 PreviousCamPos;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
