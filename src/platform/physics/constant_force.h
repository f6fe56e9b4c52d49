#pragma once
// Adds the same force and torque to its object's body every physics step.
#include "platform/core/component.h"
#include "platform/math/vector3.h"

class RigidBody;

class ConstantForce : public Component {
 public:
  Vector3 force;           // world axes
  Vector3 relativeForce;   // the object's local axes
  Vector3 torque;          // world axes
  Vector3 relativeTorque;  // the object's local axes

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  class PhysicsWorld* world_ = nullptr;
};
