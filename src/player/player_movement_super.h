#pragma once
// Base of the steering controllers. The base instance on the player body (IsSelfDestroy) adds the
// controller of the stored control mode on its first frame and disables itself.
#include <string>

#include "platform/core/core.h"

class RigidBody;
class GameManagrer;
class AudioManager;

class PlayerMovementSuper : public Component {
 public:
  bool IsPlayerVelocityLimited = true;
  float VelocityLimit = 100;
  float SideForce = 5000;
  float AcceleratingForce = 10000;
  float FlyForce = 7000;
  bool IsSelfDestroy = false;
  bool IsUsingOldForceConfig = true;
  bool EnableInputDebug = false;
  std::string DebugInputMode;
  Ref<RigidBody> playerRb;
  float difficulty = 1;
  float sensitivity = 1;
  int levelCatageryCode = 0;
  Ref<SceneObject> player;
  Ref<GameManagrer> gameManager;
  Ref<AudioManager> audioManager;
  bool IsPhone = false;

  // Copies the burst and fly forces from the body's PlayerMovement.
  virtual void GetOldConfigForForce();
  // sensitivity × force / difficulty.
  virtual float ConvertToForceIndex(float force);
  // Adds direction × force index × frame time × mass in force mode.
  virtual void AddMotionForce(Vector3 direction, float force);
  // Steering inputs; the base answers false.
  virtual bool IsMoveToLeft() { return false; }
  virtual bool IsMoveToRight() { return false; }
  virtual bool IsMoveForward() { return false; }
  virtual bool IsMoveUpward() { return false; }
  // Left and right.
  virtual void BasicMovement();
  // Up while the up input is given, else down.
  virtual void SpaceMovement();
  // Forward burst with the acceleration sound.
  virtual void AcelerateMovement();
  // Clamps the forward speed to ±VelocityLimit.
  virtual void LimitPlayerVelocity();

  // Shared set-up: settings, level code, body and hub references.
  void SelfInitiate();
  // Adds the controller of the stored control mode.
  void AddMovementComponent();
  // One control pass.
  void ControlPlayer();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
