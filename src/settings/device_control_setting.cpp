/*
 * Looks up the device component and two child panels at start, then switches one panel on and the
 * other off. A missing device component counts as a desktop. The desktop branch also overwrites
 * the stored control mode, while the phone branch leaves it for PhoneControlModeSetting to read.
 */
#include "settings/device_control_setting.h"

#include "core/device_manager.h"
#include "core/pref_keys.h"
#include "settings/settings_lookup.h"

namespace {
constexpr const char* kWho = "DeviceControlSetting";

void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void DeviceControlSetting::Describe(Fields& f) {
  f.Field("deviceManager", deviceManager);
  f.Field("phoneControlPanel", phoneControlPanel);
  f.Field("pcControlPanel", pcControlPanel);
}

void DeviceControlSetting::OnStart() {
  deviceManager = SettingsLookup::OnWelcomeManager<DeviceManager>(kWho, "DeviceManager");
  phoneControlPanel = SettingsLookup::Child(kWho, gameObject, "PhoneControlSetting");
  pcControlPanel = SettingsLookup::Child(kWho, gameObject, "ControlSetting");
  if (deviceManager && deviceManager->IsPhone) {
    Show(phoneControlPanel, true);
    Show(pcControlPanel, false);
  } else {
    Show(phoneControlPanel, false);
    Show(pcControlPanel, true);
    PrefKeys::MovementType.Set("PC_Keyboard");
  }
}
