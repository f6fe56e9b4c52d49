#pragma once
// A velocity-driven body for trying out: a steady forward velocity each physics step, and A or D
// steer by SideVelocity shaped by a curve over how long the key has been held.
#include "platform/core/core.h"
#include "platform/math/curve.h"

class RigidBody;

class PlayerMovement_New : public Component {
 public:
  float ForwardVelocity = 100;
  float SideVelocity = 50;
  // Factor of SideVelocity over 0.5 x the seconds held (0..1, so the curve is read on 0..0.5).
  AnimationCurve SideVelocityCurve;
  Ref<RigidBody> rb;
  float t = 0;  // seconds a side key has been held

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;
};
