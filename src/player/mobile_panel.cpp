/*
 * Links the phone's on-screen controls to the gyroscope controller. Both controls are hidden on
 * enabling, Init reveals the one its mode needs, and presses are passed on through gyroController,
 * or dropped while that is empty.
 */
#include "player/mobile_panel.h"

#include "player/player_movement_mobile_gyro.h"

MobilePanel* MobilePanel::singleton = nullptr;

void MobilePanel::Describe(Fields& f) {
  f.Field("SpeedButton", SpeedButton);
  f.Field("SpaceSlider", SpaceSlider);
  f.Field("gyroController", gyroController);
  f.Method("Accelerate", &MobilePanel::Accelerate);
  f.Method("MoveUp", &MobilePanel::MoveUp);
}

void MobilePanel::OnCreate() {
  // A second panel is only logged; it still takes over as the singleton.
  if (singleton) Log::Error("there are more than two singleton in this scene!");
  singleton = this;
}

void MobilePanel::OnEnable() {
  Log::Info("mobile enabled");
  // Init has to come after enabling, because this hides both controls.
  if (SpeedButton) SpeedButton->SetActive(false);
  if (SpaceSlider) SpaceSlider->SetActive(false);
}

void MobilePanel::OnDestroy() {
  // A panel that was replaced must not clear the pointer to its successor.
  if (singleton == this) singleton = nullptr;
}

void MobilePanel::Init(UIMode mode, PlayerMovementMobileGyro* gyro) {
  Log::Info("mobile panel init!");
  if (mode == UIMode::space && SpaceSlider) SpaceSlider->SetActive(true);
  if (mode == UIMode::timing && SpeedButton) SpeedButton->SetActive(true);
  // A null gyro keeps the controller that was already set.
  if (gyro) gyroController = gyro;
}

void MobilePanel::Accelerate() {
  if (PlayerMovementMobileGyro* gyro = gyroController.Get()) gyro->Accelerate();
}

void MobilePanel::MoveUp() {
  if (PlayerMovementMobileGyro* gyro = gyroController.Get()) {
    Log::Info("Moving up!");
    gyro->Jump();
  }
}
