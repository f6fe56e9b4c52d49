#pragma once
// Keeps the camera rig at an offset from the player, with the widening, overhead and death
// transitions and a drifting stop.
#include "platform/core/core.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class CameraFollow : public Component {
 public:
  Ref<Transform> Player;
  Vector3 offset;
  Vector3 widerOffset;
  Vector3 PlayerDeadOffset;
  // 0 normal, 1 widening or widened, 2 returning.
  int cameraWidened = 0;
  // 0 normal, 1 going or staying overhead, 2 returning.
  int cameraOnTop = 0;
  float step = 0;
  // Progress shared by every transition.
  float t = 0;
  bool stop = false;
  Vector3 _stopDistance;
  Quaternion originalRotation;
  Vector3 originalOffset;
  bool playerDead = false;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;

  // true: start widening to widerOffset; false: return to the original offset.
  void SetCameraWiden(bool value);
  // true: swing overhead; false: swing back.
  void SetCameraOnTop(bool value);
  // Eases the offset to PlayerDeadOffset over 1.5 s of frames.
  void PlayerDead();
  // Stops following, drifting by a shrinking stopDistance each frame.
  void Cease(Vector3 stopDistance);
};
