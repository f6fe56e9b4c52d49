#pragma once
// A wheel turning about the world z axis, one turn every 1 / speed seconds.
#include "platform/core/core.h"

class SpiralSpinning : public Component {
 public:
  float speed = 1;  // turns per second; the registry records it
  Quaternion rotation = Quaternion::Identity();
  float rotZ = 0;        // current angle, degrees
  float timepassed = 0;  // seconds into the current turn

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnUpdate() override;
};
