#pragma once
// A missile that climbs for AccelerationPeriod seconds, then turns towards the player at a rate
// that grows with its speed and pushes itself after it; within `distance` of the player along z it
// stops steering and coasts (unless IsAlwaysTracing). Its constant-force component is the
// template's to use (a thrust along its heading); this component gives it no force.
#include "platform/core/core.h"

class ConstantForce;
class RigidBody;

class TracingMissile : public Component {
 public:
  float MaximumRotationSpeed = 120;  // degrees per second at full velocity
  float AcceleratedVeocity = 12.8f;  // growth of CurrentVelocity per second
  float MaximumVelocity = 30;
  float AccelerationPeriod = 0.5f;  // climbing phase
  bool IsAlwaysTracing = false;
  bool IsMoving = true;
  float distance = 20;  // closeness along z at which steering stops
  float TracingDistance = 400;  // steering only within this range along z
  bool IsAnimControlEnabled = false;  // aim by the fixed offset rule instead of steering
  float RotationAngle = 0;
  float CurrentVelocity = 0;
  int RandomTorqueLimit = 50;
  Ref<Transform> playerTransform;
  Ref<ConstantForce> constantforce;
  Ref<RigidBody> rb;
  bool IsPlayed = false;
  float lifeTime = 0;  // time spent steering

  // One step of turning towards the target direction and accelerating after it.
  void TracingPlayer();
  void PlaySound() {}
  void InitiateSpinning() {}

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnPhysicsStep() override;
};
