#pragma once
// The hidden test page: immortality, all levels open and the gyroscope variant. Its button stays
// hidden until the unlock gesture: on a desktop the phrase ActivationCode typed with at most
// waitTime seconds between keys, on a phone MaxCheatCubeTriggered hidden objects tapped in order.
// The phrase is scene data only: with none set, typing never unlocks the page.
#include <string>

#include "platform/core/core.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

class DeviceManager;

class CheatingSettings : public Component {
 public:
  // The live instance of the scene.
  static CheatingSettings* instance;
  Ref<Toggle> toggle_Immortal;
  Ref<Toggle> toggle_Unlock;
  Ref<Slider> gyroSlider;
  // Opens the test page; hidden until unlocked.
  Ref<SceneObject> CheatingButton;
  // The unlock phrase: lower-case letters and blanks.
  std::string ActivationCode;
  // Longest pause between two keys of the phrase, in seconds.
  float waitTime = 1;
  // Time left for the next key.
  float t = 0;
  // Index of the next expected character of the phrase.
  int pointer = 0;
  Ref<DeviceManager> deviceManager;
  bool IsPhone = false;
  // The test page is unlocked.
  bool cheated = false;
  // Hidden objects tapped in the right order so far.
  int CurrentCheatID = 0;
  int MaxCheatCubeTriggered = 2;

  // Loads the page's three controls from the store.
  void InitiateToggleSetting();
  // Store the matching control's value.
  void SetImmortal();
  void SetAccessToAllLevels();
  void SetGyroMode();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Unlock();
  // Whether the key of the phrase's character at `pointer` went down this frame.
  bool ExpectedKeyDown() const;
  void ShowButton();
  bool listening_ = false;
};
