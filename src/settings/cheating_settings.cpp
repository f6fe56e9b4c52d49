/*
 * Opens a hidden settings page and ties its three controls to stored preferences. On a computer
 * the update matches ActivationCode key by key against a time limit; on a phone it waits for
 * CurrentCheatID to reach MaxCheatCubeTriggered. Both ways end in Unlock, which shows the button,
 * sets cheated and has InitiateToggleSetting find the controls and load their values. Once cheated
 * is set the update does nothing more, and if it is already set at the start, OnStart does the
 * same set-up.
 */
#include "settings/cheating_settings.h"

#include <cctype>

#include "core/device_manager.h"
#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "settings/settings_lookup.h"

// Points to the instance created last; a second one logs a warning and takes over.
CheatingSettings* CheatingSettings::instance = nullptr;

namespace {
constexpr const char* kWho = "CheatingSettings";

// The key that types a character of the phrase: a letter its key, a blank the space bar.
KeyCode KeyOf(char c) {
  if (c == ' ') return KeyCode::Space;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold.
  return Input::KeyFromName(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c)))));
}
}  // namespace

void CheatingSettings::Describe(Fields& f) {
  f.Field("toggle_Immortal", toggle_Immortal);
  f.Field("toggle_Unlock", toggle_Unlock);
  f.Field("gyroSlider", gyroSlider);
  f.Field("CheatingButton", CheatingButton);
  f.Field("ActivationCode", ActivationCode);
  f.Field("waitTime", waitTime);
  f.Field("t", t);
  f.Field("pointer", pointer);
  f.Field("deviceManager", deviceManager);
  f.Field("IsPhone", IsPhone);
  f.Field("cheated", cheated);
  f.Field("CurrentCheatID", CurrentCheatID);
  f.Field("MaxCheatCubeTriggered", MaxCheatCubeTriggered);
  f.Method("InitiateToggleSetting", &CheatingSettings::InitiateToggleSetting);
  f.Method("SetImmortal", &CheatingSettings::SetImmortal);
  f.Method("SetAccessToAllLevels", &CheatingSettings::SetAccessToAllLevels);
  f.Method("SetGyroMode", &CheatingSettings::SetGyroMode);
}

void CheatingSettings::OnCreate() {
  if (instance) Log::Warning("There is more than one CheatingSettings Object in this scene!");
  instance = this;
  if (CheatingButton) CheatingButton->SetActive(false);
  deviceManager = GetComponent<DeviceManager>();
  // A DeviceManager on this object takes precedence over the looked-up one; with neither, the
  // computer's way of unlocking applies.
  if (!deviceManager) deviceManager = SettingsLookup::OnWelcomeManager<DeviceManager>(kWho, "DeviceManager");
  IsPhone = deviceManager && deviceManager->IsPhone;
  Log::Info(IsPhone ? "CheatingSettings: phone" : "CheatingSettings: computer");
  for (char c : ActivationCode) {
    if (KeyOf(c) == KeyCode::None) {
      Log::Warning("CheatingSettings: the unlock phrase holds a character no key types; it cannot be entered");
      break;
    }
  }
}

void CheatingSettings::OnStart() {
  if (!cheated) return;
  ShowButton();
  InitiateToggleSetting();
}

void CheatingSettings::OnDestroy() {
  // With two instances, the older one's destruction must not clear the pointer to the newer.
  if (instance == this) instance = nullptr;
}

void CheatingSettings::OnUpdate() {
  if (cheated) return;
  if (IsPhone) {
    if (CurrentCheatID >= MaxCheatCubeTriggered) {
      Unlock();
      Log::Info("Set cheat true!");
    }
    return;
  }
  // No phrase, no way in (and nothing to index).
  if (ActivationCode.empty()) return;
  t -= Time::DeltaTime();
  // Keeps the index valid for ExpectedKeyDown, which reads the phrase without a check of its own.
  if (pointer < 0 || pointer >= static_cast<int>(ActivationCode.size())) pointer = 0;
  // Each right key restores the full waitTime, so the limit applies per key and not to the whole
  // phrase: with 2 seconds, every next key has 2 seconds. A wrong key neither advances nor resets;
  // only running out of time returns to the first character.
  if (ExpectedKeyDown() && t > 0) {
    if (pointer == static_cast<int>(ActivationCode.size()) - 1) {
      Unlock();
    } else {
      t = waitTime;
      ++pointer;
    }
  } else if (t <= 0) {
    t = waitTime;
    pointer = 0;
  }
}

bool CheatingSettings::ExpectedKeyDown() const {
  const KeyCode key = KeyOf(ActivationCode[static_cast<std::size_t>(pointer)]);
  return key != KeyCode::None && Input::GetKeyDown(key);
}

void CheatingSettings::Unlock() {
  ShowButton();
  // Stops the update's checks, so the unlock happens once.
  cheated = true;
  InitiateToggleSetting();
}

void CheatingSettings::ShowButton() {
  if (CheatingButton) CheatingButton->SetActive(true);
}

void CheatingSettings::InitiateToggleSetting() {
  // The page is shown so that its controls can be found by name, then hidden again.
  SceneObject* page = SettingsLookup::Child(kWho, SceneObject::Find("CheatingSettings"), "CheatingPage");
  if (page) page->SetActive(true);
  toggle_Immortal = SettingsLookup::ByName<Toggle>(kWho, "ImToggle", "toggle");
  gyroSlider = SettingsLookup::ByName<Slider>(kWho, "GyroModeSlider", "slider");
  toggle_Unlock = SettingsLookup::ByName<Toggle>(kWho, "UnLockToggle", "toggle");
  // This method can run again, for instance through its registered name, and a second set of
  // listeners would store every change twice.
  if (!listening_) {
    // Each control stores its switch when it changes.
    listening_ = true;
    // The listeners hold a Ref and test it, so a control that changes after this object is gone
    // calls nothing.
    const Ref<CheatingSettings> self(this);
    if (toggle_Immortal) toggle_Immortal->onValueChanged.AddListener([self](bool) {
      if (self) self->SetImmortal();
    });
    if (toggle_Unlock) toggle_Unlock->onValueChanged.AddListener([self](bool) {
      if (self) self->SetAccessToAllLevels();
    });
    if (gyroSlider) gyroSlider->onValueChanged.AddListener([self](float) {
      if (self) self->SetGyroMode();
    });
  }
  if (gyroSlider) {
    if (IsPhone) {
      gyroSlider->SetValue(static_cast<float>(PrefKeys::GyroMode.Get(1)));
    } else {
      // The gyro mode matters only on phones, so elsewhere the slider is hidden and its stored
      // value left alone.
      gyroSlider->gameObject->SetActive(false);
      Log::Info("Disabled gyro!");
    }
  }
  // Exactly 1 counts as on; any other stored value shows as off.
  if (toggle_Immortal) toggle_Immortal->SetIsOn(PrefKeys::Immortal.Get(0) == 1);
  if (toggle_Unlock) toggle_Unlock->SetIsOn(PrefKeys::AccessToAllLevels.Get(0) == 1);
  if (page) page->SetActive(false);
}

void CheatingSettings::SetImmortal() {
  // Until InitiateToggleSetting has found the toggle there is nothing to read, and the stored
  // value stays as it is.
  if (toggle_Immortal) PrefKeys::Immortal.Set(toggle_Immortal->IsOn() ? 1 : 0);
}

void CheatingSettings::SetAccessToAllLevels() {
  if (toggle_Unlock) PrefKeys::AccessToAllLevels.Set(toggle_Unlock->IsOn() ? 1 : 0);
}

void CheatingSettings::SetGyroMode() {
  // The cast drops the fraction, so a slider at 1.9 stores 1.
  if (gyroSlider) PrefKeys::GyroMode.Set(static_cast<int>(gyroSlider->Value()));
}
