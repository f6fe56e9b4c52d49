#pragma once
// The control section of the settings: the phone's touch-or-gyroscope panel on a phone, the key
// bindings on a desktop, where the control mode is fixed to the keyboard.
#include "platform/core/core.h"

class DeviceManager;

class DeviceControlSetting : public Component {
 public:
  Ref<DeviceManager> deviceManager;
  // Children "PhoneControlSetting" and "ControlSetting".
  Ref<SceneObject> phoneControlPanel;
  Ref<SceneObject> pcControlPanel;

  void Describe(Fields& f) override;
  void OnStart() override;
};
