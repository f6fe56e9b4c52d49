#pragma once
// The mouse-look sandbox's walker: the keyboard walks the body the way its mouse look faces,
// Space hops and J fires through the body's M_Shooting where the camera holder looks.
#include "platform/core/core.h"

class LookAtCursor;
class RigidBody;

class MultiplayerMovement : public Component {
 public:
  float Force = 500;
  float JumpForce = 100;
  // The mouse look of the sibling "CameraHolder", and the body's own.
  Ref<LookAtCursor> CameraScript;
  Ref<LookAtCursor> PlayerLookAtCursor;
  Ref<RigidBody> rb;
  float angle = 0;  // the body's yaw, degrees

  // Where a shot goes: the camera holder's facing.
  static Vector3 AimDirection(const LookAtCursor& look);

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
