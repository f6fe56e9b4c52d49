/*
 * Keeps two toggles acting as one either-or choice and stores the result in MovementType. OnCreate
 * adds a listener to each toggle, and each listener's operation sets the other toggle, so one tap
 * can run both SetToGyro and SetToTouch. Where the device has no gyroscope, the paths that would
 * choose it end in FallBackToTouch.
 */
#include "settings/phone_control_mode_setting.h"

#include "core/device_manager.h"
#include "core/pref_keys.h"
#include "localisation/key_hints.h"
#include "localisation/language_management.h"
#include "platform/input/input.h"
#include "settings/settings_lookup.h"

using SettingsLookup::IsOn;
using SettingsLookup::SetOn;

namespace {
constexpr const char* kWho = "PhoneControlModeSetting";

}  // namespace

void PhoneControlModeSetting::Describe(Fields& f) {
  f.Field("useGyroToggle", useGyroToggle);
  f.Field("useTouchToggle", useTouchToggle);
  f.Field("gyroText", gyroText);
  f.Field("languageManager", languageManager);
  f.Method("ShowGyroError", &PhoneControlModeSetting::ShowGyroError);
  f.Method("ReloadConfig", &PhoneControlModeSetting::ReloadConfig);
  f.Method("SetToGyro", &PhoneControlModeSetting::SetToGyro);
  f.Method("SetToTouch", &PhoneControlModeSetting::SetToTouch);
}

void PhoneControlModeSetting::OnCreate() {
  const DeviceManager* device = SettingsLookup::OnWelcomeManager<DeviceManager>(kWho, "DeviceManager");
  // A missing device component counts as no phone: the object is hidden and no listener is added.
  if (!device || !device->IsPhone) {
    gameObject->SetActive(false);
    return;
  }
  useGyroToggle = SettingsLookup::OnChild<Toggle>(kWho, gameObject, "UseGyroToggle", "toggle");
  useTouchToggle = SettingsLookup::OnChild<Toggle>(kWho, gameObject, "UseTouchToggle", "toggle");
  // The error text sits below the gyroscope toggle, so that toggle has to be found first; without
  // it the null parent makes the lookup log and return null.
  gyroText = SettingsLookup::OnChild<Text>(kWho, useGyroToggle ? useGyroToggle->gameObject : nullptr,
                                           "GyroscopeErrorText", "text");
  languageManager = SettingsLookup::OnWelcomeManager<LanguageManagement>(kWho, "LanguageManagement");
  // Each toggle's change runs its operation, also when the code sets it.
  const Ref<PhoneControlModeSetting> self(this);
  if (useGyroToggle) useGyroToggle->onValueChanged.AddListener([self](bool) {
    if (self) self->SetToGyro();
  });
  if (useTouchToggle) useTouchToggle->onValueChanged.AddListener([self](bool) {
    if (self) self->SetToTouch();
  });
  // Blanks the text before ReloadConfig, which may end by showing the error; in the other order
  // the error would be wiped at once.
  ShowGyroError(true);
  ReloadConfig();
}

bool PhoneControlModeSetting::HasGyro() { return Input::GyroSupported(); }

void PhoneControlModeSetting::ShowGyroError(bool state) {
  if (!gyroText) return;
  if (state) {
    gyroText->text = " ";
    return;
  }
  gyroText->text = languageManager ? KeyHints::Fill(languageManager->GetChangableText("GyroErrorDisplay"))
                                   : std::string("GyroErrorDisplay");
  // The lookup also finds inactive children, so the text's object may still be switched off here.
  gyroText->gameObject->SetActive(true);
}

void PhoneControlModeSetting::ReloadConfig() {
  const std::string mode = PrefKeys::MovementType.Get("Mobile_Gyro");
  if (mode == "Mobile_Gyro") {
    SetOn(useTouchToggle, false);
    SetOn(useGyroToggle, true);
  } else if (mode == "Mobile_Touch") {
    SetOn(useTouchToggle, true);
    SetOn(useGyroToggle, false);
  } else {
    Log::Error("Unkown movement mode for mobile mode!");
    if (HasGyro()) {
      ShowGyroError(true);
      PrefKeys::MovementType.Set("Mobile_Gyro");
      SetOn(useGyroToggle, true);
      SetOn(useTouchToggle, false);
    } else {
      FallBackToTouch();
    }
  }
  // Runs after whichever branch was taken: a stored "Mobile_Gyro" on a device without a gyroscope
  // ends as "Mobile_Touch" with the error shown, and a stored "Mobile_Touch" shows the error too.
  if (!HasGyro()) FallBackToTouch();
}

void PhoneControlModeSetting::SetToGyro() {
  // Switching the gyroscope off means choosing touch, so the pair is not left with both toggles
  // off.
  if (!IsOn(useGyroToggle)) {
    PrefKeys::MovementType.Set("Mobile_Touch");
    SetOn(useTouchToggle, true);
  } else if (HasGyro()) {
    ShowGyroError(true);
    PrefKeys::MovementType.Set("Mobile_Gyro");
    SetOn(useTouchToggle, false);
  } else {
    FallBackToTouch();
  }
}

void PhoneControlModeSetting::FallBackToTouch() {
  ShowGyroError(false);
  // Stored before the toggles move; the listeners they set off store the same mode, so the outcome
  // does not depend on which of them run.
  PrefKeys::MovementType.Set("Mobile_Touch");
  SetOn(useGyroToggle, false);
  SetOn(useTouchToggle, true);
}

void PhoneControlModeSetting::SetToTouch() {
  if (IsOn(useTouchToggle)) {
    if (!HasGyro()) ShowGyroError(false);
    PrefKeys::MovementType.Set("Mobile_Touch");
    SetOn(useGyroToggle, false);
    if (!HasGyro()) SetOn(useTouchToggle, true);
  } else {
    // Not final without a gyroscope: switching that toggle on runs SetToGyro, which falls back and
    // stores "Mobile_Touch" instead.
    PrefKeys::MovementType.Set("Mobile_Gyro");
    SetOn(useGyroToggle, true);
  }
}
