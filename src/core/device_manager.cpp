/*
 * On creation, and whenever ReloadConfig is called, writes IsPhone to the stored DeviceIsPhone key
 * as 1 or 0. Platform detection runs first only when ForceDebugMode is set; otherwise the field's
 * present value is stored.
 */
#include "core/device_manager.h"

#include "core/pref_keys.h"
#include "platform/input/input.h"

void DeviceManager::Describe(Fields& f) {
  f.Field("IsPhone", IsPhone);
  f.Field("ForceDebugMode", ForceDebugMode);
  f.Method("ReloadConfig", &DeviceManager::ReloadConfig);
  f.Method("DetectIsPhone", &DeviceManager::DetectIsPhone);
}

void DeviceManager::OnCreate() { ReloadConfig(); }

void DeviceManager::ReloadConfig() {
  // Must come before the write below, or the key would hold the value from before detection.
  if (ForceDebugMode) DetectIsPhone();
  PrefKeys::DeviceIsPhone.Set(IsPhone ? 1 : 0);
}

void DeviceManager::DetectIsPhone() {
  switch (Input::Platform()) {
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::LinuxPlayer:
      Log::Info("computers");
      break;
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
      IsPhone = true;
      Log::Info("Phones");
      break;
    default:
      Log::Error("Platform not recongnized.");
      Log::Error("Defualt as Computer");
      break;
  }
}
