#pragma once
// The skill of the "Buff_Spinning" state: the body grows `ExpandSize` times, weighs 1000 and
// cannot be killed, and spins about the vertical axis for `Duration` seconds while the camera
// widens and an effect surrounds it; then the spin slows to rest over `shrinkTime` with gravity
// off, and the body returns to its size, gravity and mortality.
#include "platform/core/core.h"

class CameraFollow;
class GameManagrer;
class RigidBody;
class Skills;

class Spinning : public Component {
 public:
  Ref<SceneObject> Effect;  // template of the effect around the body
  int ExpandSize = 2;
  float Duration = 5;
  float SpinningSpeed = 5;  // half turns per second
  Ref<Transform> effect;    // this spin's copy of Effect, a child of the body
  Vector3 OriginalSize;
  Vector3 expandSize;
  float timePassed = 0;
  float shrinkTime = 2;
  float currentSpinningSpeed = 0;
  bool hasShrinked = false;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnPhysicsStep() override;
  void OnLateUpdate() override;

 private:
  void End();
  Routine LightenAfterThisStep();
  void Turn(const Quaternion& rotation, float halfTurnsPerSecond);
  Ref<RigidBody> rb_;
  Ref<GameManagrer> gameManager_;
  Ref<CameraFollow> camera_;
};
