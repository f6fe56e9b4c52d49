#pragma once
// A headless menu scene for the settings pages: scripted input on a chosen platform, the hub
// "WelcomeManager" with its device information (and, when asked, the dictionary and the audio
// manager), and helpers that add the widgets a page looks up by name.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_manager.h"
#include "core/device_manager.h"
#include "localisation/language_management.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

struct MenuDevice {
  bool phone = false;
  bool gyro = false;
  bool dictionary = false;
  bool audio = false;
};

class SettingsWorld {
 public:
  explicit SettingsWorld(MenuDevice device = {}) : input(Install(world, device)) {
    Scene& s = world.NewScene("new_welcome");
    hub = s.CreateObject("WelcomeManager");
    hub->SetActive(false);
    DeviceManager* d = hub->AddComponent<DeviceManager>();
    d->IsPhone = device.phone;
    if (device.dictionary) hub->AddComponent<LanguageManagement>();
    if (device.audio) audio = hub->AddComponent<AudioManager>();
    hub->SetActive(true);
  }

  SceneObject* Object(const std::string& name, SceneObject* parent = nullptr) {
    return world.scene().CreateObject(name, parent ? &parent->transform : nullptr);
  }
  Toggle* AddToggle(const std::string& name, bool on, SceneObject* parent = nullptr) {
    Toggle* t = Object(name, parent)->AddComponent<Toggle>();
    t->SetIsOnWithoutNotify(on);
    return t;
  }
  Text* AddText(const std::string& name, SceneObject* parent = nullptr) {
    return Object(name, parent)->AddComponent<Text>();
  }
  Slider* AddSlider(const std::string& name, float min, float max, bool whole, SceneObject* parent = nullptr) {
    Slider* s = Object(name, parent)->AddComponent<Slider>();
    s->minValue = min;
    s->maxValue = max;
    s->wholeNumbers = whole;
    return s;
  }
  // A component added on a new inactive object, so its scene data can be set before it is created.
  template <class T>
  T* AddInactive(const std::string& name, SceneObject*& obj, SceneObject* parent = nullptr) {
    obj = Object(name, parent);
    obj->SetActive(false);
    return obj->AddComponent<T>();
  }

  TestWorld world;
  ScriptedInput& input;
  SceneObject* hub = nullptr;
  AudioManager* audio = nullptr;

 private:
  static ScriptedInput& Install(TestWorld& w, const MenuDevice& device) {
    InputServiceConfig config;
    config.gyro = device.gyro;
    return InstallScriptedInput(w.engine(), config);
  }
};
