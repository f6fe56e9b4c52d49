/*
 * Steers the player by the phone's gyroscope. Once the game runs, each frame stores the current
 * angle and then runs the control pass; that order matters because the left and right tests and
 * BasicMovement work from the stored angle. BasicMovement either sets the sideways velocity or
 * adds forces, as IsUsingVelocity says. Forward and upward requests from the panel wait as flags,
 * and the test that reports one also clears it.
 */
#include "player/player_movement_mobile_gyro.h"

#include <cmath>

#include "core/game_managrer.h"
#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "player/mobile_panel.h"

namespace {
// -1, 0 or 1, as the sign of a number (0 for 0).
float SignOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
}  // namespace

void PlayerMovementMobileGyro::Describe(Fields& f) {
  PlayerMovementMobileTouch::Describe(f);
  f.Field("BasicGyroSensitivity", BasicGyroSensitivity);
  f.Field("LimitingHorizantalAngle", LimitingHorizantalAngle);
  f.Field("IsUsingVelocity", IsUsingVelocity);
  f.Field("roadWidth", roadWidth);
  f.Field("maxSideVelocity", maxSideVelocity);
  f.Field("UseOldMode", UseOldMode);
  f.Field("NewMode", NewMode);
  f.Field("isGyroAvailable", isGyroAvailable);
  f.Field("currentUilizedAngle", currentUilizedAngle);
  f.Field("currentCriticalAngle", currentCriticalAngle);
  f.Field("criticalAngleFactor", criticalAngleFactor);
  f.Field("accelerated", accelerated);
  f.Field("movingUp", movingUp);
  f.Field("mobilePanelconfiged", mobilePanelconfiged);
  f.Field("sideVelocityFactor", sideVelocityFactor);
  f.Method("Accelerate", &PlayerMovementMobileGyro::Accelerate);
  f.Method("Jump", &PlayerMovementMobileGyro::Jump);
}

// Replaces the touch controller's creation: the side force keeps its value.
void PlayerMovementMobileGyro::OnCreate() {
  InitGyroscope();
  // The default 40 becomes 800. AddMotionVelocity divides the 20 out again for NewMode 1, so both
  // places must change together.
  if (!UseOldMode) maxSideVelocity = maxSideVelocity * 20;
  // Overwrites any value set before creation. Category 3 steers much harder, and the factor
  // matters only in NewMode 1.
  sideVelocityFactor = LevelCodeNow() == 3 ? 10.0f : 1.5f;
}

void PlayerMovementMobileGyro::InitGyroscope() {
  isGyroAvailable = Input::GyroSupported();
  Input::SetGyroEnabled(true);
  // The stored preference replaces the field's own value; 1 is used when nothing is stored.
  NewMode = PrefKeys::GyroMode.Get(1);
}

void PlayerMovementMobileGyro::OnUpdate() {
  if (!isGyroAvailable) {
    Log::Error("Gyroscrpe is not available!");
  } else if (gameManager && gameManager->IsGameStarted) {
    ReadCurrentEulerAngle();
    ControlPlayer();
  }
  // Waits for an update because the panel registers itself in its own OnCreate, which may come
  // after this object's. It runs even without a gyroscope.
  if (!mobilePanelconfiged) ConfigMobilePanel();
}

void PlayerMovementMobileGyro::ConfigMobilePanel() {
  // Set before the lookup, so a scene without a panel warns once and not every frame.
  mobilePanelconfiged = true;
  MobilePanel* panel = MobilePanel::singleton;
  if (!panel) {
    Log::Warning("PlayerMovementMobileGyro: no MobilePanel in this scene; the on-screen controls are missing");
    return;
  }
  // For other category codes Init is not called and the panel keeps both controls hidden.
  if (levelCatageryCode == 1) panel->Init(MobilePanel::UIMode::timing, this);
  else if (levelCatageryCode == 2 || levelCatageryCode == 3) panel->Init(MobilePanel::UIMode::space, this);
}

void PlayerMovementMobileGyro::ReadCurrentEulerAngle() {
  if (UseOldMode) {
    // Shifts the angle so that 180 becomes 0: an x of 200 gives 20, and 160 gives -20.
    currentUilizedAngle = Input::GyroAttitude().EulerAngles().x - 180;
    return;
  }
  // Summed once a frame, without the frame time, from 0 at the start of the level.
  const float rz = Input::GyroRotationRateUnbiased().z;
  currentUilizedAngle = rz - 180;
  currentCriticalAngle = currentCriticalAngle - rz;
}

// Expects an angle within ±180. With BasicGyroSensitivity 0.2, an angle of 157.5 is halfway down
// the slope and gives 0.5 × 0.8 + 0.2 = 0.6. Both pieces meet at 1 for 135 degrees, so the
// steering does not jump there.
float PlayerMovementMobileGyro::AngleToForceFactor(float angle) const {
  const float a = std::fabs(angle);
  if (a <= 135) return 1;
  return ((a - 135) / -45 + 1) * (1 - BasicGyroSensitivity) + BasicGyroSensitivity;
}

// Level lies at ±180, not at 0. With the default zone of 5, an angle of 176 gives 0, 170 gives -1
// and -170 gives 1.
int PlayerMovementMobileGyro::AngleJudgement(float angle) const {
  if (std::fabs(angle) > 180 - LimitingHorizantalAngle) return 0;
  if (angle > 0) return -1;
  if (angle < 0) return 1;
  return 0;
}

bool PlayerMovementMobileGyro::IsMoveToLeft() { return AngleJudgement(currentUilizedAngle) == -1; }
bool PlayerMovementMobileGyro::IsMoveToRight() { return AngleJudgement(currentUilizedAngle) == 1; }

// Asking uses up the request, so a second call in the same pass gets false. Several presses before
// one pass count as one. IsMoveUpward works the same way.
bool PlayerMovementMobileGyro::IsMoveForward() {
  if (!accelerated) return false;
  accelerated = false;
  return true;
}

bool PlayerMovementMobileGyro::IsMoveUpward() {
  if (!movingUp) return false;
  movingUp = false;
  return true;
}

void PlayerMovementMobileGyro::BasicMovement() {
  if (IsUsingVelocity) {
    AddMotionVelocity();
    return;
  }
  const float factor = AngleToForceFactor(currentUilizedAngle);
  if (IsMoveToLeft()) AddMotionForce(Vector3(-1, 0, 0), SideForce * factor);
  if (IsMoveToRight()) AddMotionForce(Vector3(1, 0, 0), SideForce * factor);
}

void PlayerMovementMobileGyro::AddMotionVelocity() {
  if (!playerRb) return;
  const float u = currentUilizedAngle;
  const float f = AngleToForceFactor(u);
  const float x = transform->Position().x;
  // Starting from the current velocity keeps y and z; the branches below change x alone.
  Vector3 v = playerRb->Velocity();
  if (UseOldMode) {
    // The road term grows with the distance from x = 0: at x = roadWidth it cancels a full push
    // outward and doubles a full push inward. A width of 0 takes the other branch, which avoids
    // the division.
    v.x = roadWidth != 0 ? (f * SignOf(-u) - x / roadWidth) * ConvertToForceIndex(maxSideVelocity)
                         : f * SignOf(-u) * ConvertToForceIndex(maxSideVelocity);
  } else if (roadWidth != 0) {
    v.x = (f * SignOf(u) - x / roadWidth) * ConvertToForceIndex(maxSideVelocity);
  } else if (NewMode == 1) {
    // The curve flattens toward ±1, so a large rotation cannot raise the speed without end: with a
    // factor of 60, a θ of 60 gives about 0.76 and 120 about 0.96. As θ is a running sum, the
    // speed holds while the phone is still.
    const double curve = std::tanh(static_cast<double>(currentCriticalAngle) / criticalAngleFactor);
    v.x = static_cast<float>(curve * ConvertToForceIndex(maxSideVelocity / 20) * sideVelocityFactor);
  } else if (NewMode == 2) {
    // Sensitivity counts twice here, 1.5 as an exponent inside ConvertToForceIndex and 1.4
    // outside, 2.9 together. This variant pushes the body and returns without setting a velocity.
    const float push = 6 * f * SignOf(u) * ConvertToForceIndex(maxSideVelocity) * std::pow(sensitivity, 1.4f);
    playerRb->AddForce(Vector3(push, 0, 0), ForceMode::Force);
    return;
  } else {
    v.x = f * SignOf(u) * ConvertToForceIndex(maxSideVelocity);
  }
  playerRb->SetVelocity(v);
}
