#pragma once
// On a particle emitter behind the player: streaks that thicken with the player's forward speed,
// from none at `minSpeed` to `maxRate` particles a second at `maxSpeed`. Particles live in world
// space, so the moving emitter leaves a short trail. Nothing under reduce motion.
#include "platform/core/core.h"

class ParticleSystem;
class RigidBody;

class SpeedTrail : public Component {
 public:
  float minSpeed = 6;
  float maxSpeed = 22;
  float maxRate = 90;

  void OnStart() override;
  void OnUpdate() override;
  void Describe(Fields& f) override;

 private:
  Ref<ParticleSystem> particles_;
  Ref<RigidBody> body_;
};
