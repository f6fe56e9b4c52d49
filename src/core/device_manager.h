#pragma once
// Decides whether the game runs on a phone and publishes it as IsPhone and "DeviceIsPhone".
#include "platform/core/core.h"

class DeviceManager : public Component {
 public:
  bool IsPhone = false;
  bool ForceDebugMode = false;

  // Detects (when forced) and stores "DeviceIsPhone".
  void ReloadConfig();
  // Sets IsPhone from the platform.
  void DetectIsPhone();

  void Describe(Fields& f) override;
  void OnCreate() override;
};
