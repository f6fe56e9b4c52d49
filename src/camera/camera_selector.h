#pragma once
// Chooses, once per scene, which of the rig's cameras draws: "MainCameraOrigin" on computers, in
// chapters 1 and 3 and while ForcedShutDownShader is set; otherwise the phone pair "Main Camera"
// and "PSRenderingCamera".
#include "platform/core/core.h"

class DeviceManager;
class LevelManager;

class CameraSelector : public Component {
 public:
  Ref<DeviceManager> deviceManager;
  Ref<LevelManager> levelManager;
  bool ForcedShutDownShader = true;

  // true: "MainCameraOrigin" on, the phone pair off; false: the other way round.
  void configCamera(bool state);

  void Describe(Fields& f) override;
  void OnCreate() override;
};
