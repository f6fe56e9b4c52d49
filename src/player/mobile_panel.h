#pragma once
// The phone's on-screen controls for gyroscope steering: shows the control the course needs (the
// speed button on timed courses, the space control on space courses) and forwards its presses to
// the gyroscope controller.
#include "platform/core/core.h"

class PlayerMovementMobileGyro;

class MobilePanel : public Component {
 public:
  enum class UIMode { timing = 0, space = 1 };

  static MobilePanel* singleton;
  Ref<SceneObject> SpeedButton;
  Ref<SceneObject> SpaceSlider;
  Ref<PlayerMovementMobileGyro> gyroController;

  // Shows the control of `mode` and, when given, drives `gyro` from now on.
  void Init(UIMode mode, PlayerMovementMobileGyro* gyro);
  // One forward burst (the speed button's click).
  void Accelerate();
  // One frame of upward force (the space control, while held).
  void MoveUp();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
};
