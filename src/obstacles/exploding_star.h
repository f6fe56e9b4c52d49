#pragma once
// A star that spins steadily about a random axis and bursts once when the player comes within
// `distance` along z: its children's bodies, kinematic until then so the pieces ride with the
// star, are released to fly apart.
#include "platform/core/core.h"

class AudioManager;
class ConstantForce;
class RigidBody;

class ExplodingStar : public Component {
 public:
  float distance = 40;
  float TracingDistance = 400;
  float TracingSpeed = 30;
  bool IsControlEnabled = false;  // the star acts at all
  bool IsTracingPlayer = false;
  int RandomTorqueLimit = 50;
  Ref<Transform> playerTransform;
  Ref<ConstantForce> constantforce;
  Ref<RigidBody> starrb;
  bool IsPlayed = false;
  Ref<AudioManager> audiomanager;

  // The burst sound, once.
  void PlaySound();
  // A random constant torque, each axis a whole number in [-RandomTorqueLimit, RandomTorqueLimit).
  void InitiateSpinning();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnPhysicsStep() override;
};
