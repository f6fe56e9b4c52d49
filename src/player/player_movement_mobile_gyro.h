#pragma once
// Tilt steering: turning the phone steers sideways; forward bursts and upward pushes come from the
// on-screen controls of the phone panel. Steers by the rotation rate (integrated once a frame) or,
// in the old mode, by the phone's orientation.
#include "player/player_movement_mobile_touch.h"

class PlayerMovementMobileGyro : public PlayerMovementMobileTouch {
 public:
  // Smallest tilt factor, reached when the phone lies level.
  float BasicGyroSensitivity = 0;
  // Dead zone around level for the left and right tests, in degrees.
  float LimitingHorizantalAngle = 5;
  // Steer by setting the sideways velocity instead of adding forces.
  bool IsUsingVelocity = true;
  // When not 0, a pull back toward x = 0 is mixed in.
  float roadWidth = 0;
  // Base of the sideways speed; ×20 on creation unless UseOldMode.
  float maxSideVelocity = 40;
  // Read the phone's orientation instead of its rotation rate.
  bool UseOldMode = false;
  // Variant of the rotation-rate steering ("GyroMode").
  int NewMode = 1;
  bool isGyroAvailable = false;
  // Steering angle u of this frame.
  float currentUilizedAngle = 0;
  // Rotation θ integrated since the start of the level.
  float currentCriticalAngle = 0;
  float criticalAngleFactor = 60;
  // A forward burst or an upward push asked for on screen, waiting for the next control pass.
  bool accelerated = false;
  bool movingUp = false;
  bool mobilePanelconfiged = false;
  float sideVelocityFactor = 1;

  // 1 up to 135 degrees, then falling linearly to BasicGyroSensitivity at 180.
  float AngleToForceFactor(float angle) const;
  // -1 left, 1 right, 0 inside the dead zone or exactly level.
  int AngleJudgement(float angle) const;
  // Sideways steering by velocity, by mode.
  void AddMotionVelocity();
  // One forward burst at the next control pass (the speed button).
  void Accelerate() { accelerated = true; }
  // One frame of upward force at the next control pass (the space control).
  void Jump() { movingUp = true; }
  void InitGyroscope();
  void ReadCurrentEulerAngle();

  bool IsMoveToLeft() override;
  bool IsMoveToRight() override;
  bool IsMoveForward() override;
  bool IsMoveUpward() override;
  void BasicMovement() override;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  // Once, on the first frame: the panel shows the control this course needs.
  void ConfigMobilePanel();
};
