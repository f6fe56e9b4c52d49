#pragma once
// A bullet of the shooting skill: flies straight ahead along the course at a constant speed, and
// bursts on the first obstacle, bullet or object tagged "BulletExplodeEnabledObj" it strikes,
// pushing away every body near it but the player's. Removed on bursting, or after `countDown`.
#include "platform/core/core.h"

class RigidBody;

class Bullet : public Component {
 public:
  Ref<SceneObject> ExplodeEffect;  // template
  float ExplodeRadius = 5;
  float ExplodePower = 10;
  float ExplodeUpwardForce = 5;
  float Velocity = 10;
  Ref<RigidBody> bulletRB;
  float countDown = 5;  // seconds of flight left

  // The burst.
  void Explode();

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnPhysicsStep() override;
  void OnContact(const Contact& contact) override;
};
