#pragma once
// A cannon ball that bursts near the player (each physics step within ExplodeDistance with
// probability 1 - d / ExplodeDistance) or on striking a kinematic body once armed. The burst shows
// the child "Explodes", hides the child "CannonBall", stops the ball and, with
// IsEnableExplosionForce, pushes the bodies within ExplosionRadius and kills the player there.
#include <optional>

#include "platform/core/core.h"

class ExplodingCubeCannonBall : public Component {
 public:
  Ref<SceneObject> Explodes;
  Ref<SceneObject> CannonBall;
  float timer = 0.1f;  // arming time for bursting on contact
  float clearTime = 5;  // from a burst to the removal of the ball
  float ExplodeDistance = 20;
  Ref<Transform> playerTransform;
  bool IsEnableExplosionForce = false;
  float ExplosionRadius = 10;
  float ExplosionForce = 50;
  Ref<SceneObject> ExplodeEffect;

  void Explode();
  // Destroys the ball's object.
  void DisableCannonBall();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnContact(const Contact& contact) override;

 private:
  std::optional<SystemRandom> random_;
};
