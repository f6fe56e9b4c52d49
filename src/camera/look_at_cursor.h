#pragma once
// Mouse look: turns its object with the mouse (yaw, and pitch when RotateX), with the cursor
// hidden and locked while enabled.
#include "platform/core/core.h"

class LookAtCursor : public Component {
 public:
  float MouseSensitivity = 10;  // degrees per unit of mouse axis
  bool RotateX = true;
  // The object's Euler angles (degrees) as this component keeps them; the pitch is not limited.
  Vector3 Ang;

  float GetAngle() const { return Ang.y; }
  Vector3 GetEulerAngle() const { return Ang; }
  Vector3 GetReversedEulerAngle() const { return {Ang.y, Ang.x, 0}; }

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
};
