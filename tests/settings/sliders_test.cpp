// The sensitivity slider and the three volume sliders of the settings page.
#include <gtest/gtest.h>

#include "settings/sensitivity_setting.h"
#include "settings/settings_fixture.h"
#include "settings/volume_slider.h"

namespace {

// Checks that the settings sliders start from the stored or scene value, and that moving one
// updates the preference, the label and the playing audio at once. Widgets are placed first and
// the setting component reads them when it starts, so each test steps the world before looking.
// SetValueWithoutNotify stands for values saved in the scene, and SetValue for the player's hand,
// which runs the listeners. The sensitivity label is the value over the slider's maximum of 2.4,
// so 0.7 gives 29.2%.
TEST(SensitivitySettingTest, StoresTheValueAndShowsItsPercentage) {
  SettingsWorld w;
  Slider* slider = w.AddSlider("SensitivitySlider", 0, 2.4f, false);
  slider->SetValueWithoutNotify(0.7f);  // the scene's own value: no change on the first frame
  auto* setting = w.Object("SensitivitySetting")->AddComponent<SensitivitySetting>();
  setting->PercentageText = w.AddText("SensitivityPercent");
  w.world.Step();
  EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
  EXPECT_EQ(setting->PercentageText->text, "29.2%");
  EXPECT_FALSE(w.world.prefs().HasKey("Sensitivity"));  // opening the page changes nothing

  // The label keeps at most one decimal and drops a trailing zero part: 1.2 / 2.4 is "50%". Below
  // one percent the leading zero goes too, so 0.01 gives ".4%", but an exact 0 still shows "0%".
  const std::pair<float, const char*> cases[] = {{1.2f, "50%"}, {2.4f, "100%"}, {0.1f, "4.2%"}, {0.01f, ".4%"}, {0, "0%"}};
  for (auto [value, shown] : cases) {
    slider->SetValue(value);
    EXPECT_EQ(setting->PercentageText->text, shown) << value;
    EXPECT_FLOAT_EQ(w.world.prefs().GetFloat("Sensitivity", -1), value);
  }
}

TEST(SensitivitySettingTest, StartsAtTheStoredSensitivity) {
  SettingsWorld w;
  // Stored before the component exists; the slider itself is left unset, so 1.8 can only come from
  // the preference, and 1.8 / 2.4 is 75%.
  w.world.prefs().SetFloat("Sensitivity", 1.8f);
  Slider* slider = w.AddSlider("SensitivitySlider", 0, 2.4f, false);
  auto* setting = w.Object("SensitivitySetting")->AddComponent<SensitivitySetting>();
  setting->PercentageText = w.AddText("SensitivityPercent");
  w.world.Step();
  EXPECT_FLOAT_EQ(slider->Value(), 1.8f);
  EXPECT_EQ(setting->PercentageText->text, "75%");
}

TEST(VolumeSliderTest, EachSliderSetsItsVolumeAtOnceAndLeavesTheOthers) {
  SettingsWorld w({false, false, false, true});
  Slider* sliders[3];
  const VolumeSlider::VolumeType types[3] = {VolumeSlider::VolumeType::GeneralVolume,
                                             VolumeSlider::VolumeType::BackgroundVolume,
                                             VolumeSlider::VolumeType::EffectVolume};
  for (int i = 0; i < 3; ++i) {
    SceneObject* obj = nullptr;
    // Inactive until its type and its slider are set, since the component needs both when it
    // starts.
    VolumeSlider* v = w.AddInactive<VolumeSlider>("Volume" + std::to_string(i), obj);
    v->SliderType = types[i];
    sliders[i] = obj->AddComponent<Slider>();
    // Whole steps from 0 to 10 stand for volumes from 0 to 1, so a step of 3 is 0.3.
    sliders[i]->maxValue = 10;
    sliders[i]->wholeNumbers = true;
    obj->SetActive(true);
  }
  w.world.Step();
  for (Slider* s : sliders) EXPECT_FLOAT_EQ(s->Value(), 7);  // first run: 0.7 each

  sliders[1]->SetValue(3);
  EXPECT_FLOAT_EQ(w.audio->backgroundVolume, 0.3f);
  EXPECT_FLOAT_EQ(w.audio->generalVolume, 0.7f);
  EXPECT_FLOAT_EQ(w.audio->effectVolume, 0.7f);
  // What is heard is the general volume times the slider's own kind: 0.7 * 0.3.
  EXPECT_FLOAT_EQ(w.audio->BGMplayer->volume, 0.7f * 0.3f);
  EXPECT_FLOAT_EQ(w.world.prefs().GetFloat("BackgroundVolume", -1), 0.3f);

  sliders[0]->SetValue(10);
  sliders[2]->SetValue(0);
  // `music` follows the effect volume, 1 * 0, while `BGMplayer` follows the background volume, 1 *
  // 0.3.
  EXPECT_FLOAT_EQ(w.audio->music->volume, 0);
  EXPECT_FLOAT_EQ(w.audio->BGMplayer->volume, 0.3f);
  EXPECT_FLOAT_EQ(w.world.prefs().GetFloat("GeneralVolume", -1), 1);
  EXPECT_FLOAT_EQ(w.world.prefs().GetFloat("EffectVolume", -1), 0);
}

}  // namespace

namespace {

// A volume slider whose first frame comes before the audio manager's reads the volumes it is
// about to load, not the zeros it starts with, and stores nothing wrong.
TEST(VolumeSliderTest, ASliderStartedBeforeTheAudioManagerWaitsForIt) {
  // Built by hand because SettingsWorld creates its hub first, and this test needs the slider's
  // page ahead of it.
  TestWorld w;
  InstallScriptedInput(w.engine());
  w.prefs().SetFloat("GeneralVolume", 0.5f);
  w.prefs().SetFloat("BackgroundVolume", 0.4f);
  w.prefs().SetFloat("EffectVolume", 0.3f);
  Scene& s = w.NewScene("new_welcome");
  SceneObject* root = s.CreateObject("Root");
  // Held inactive so that the page and the hub come alive in one activation, in the order they
  // were added.
  root->SetActive(false);
  SceneObject* page = s.CreateObject("VolumePage", &root->transform);
  VolumeSlider* v = page->AddComponent<VolumeSlider>();
  v->SliderType = VolumeSlider::VolumeType::BackgroundVolume;
  Slider* slider = page->AddComponent<Slider>();
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValueWithoutNotify(7);  // as the scene has it
  SceneObject* hub = s.CreateObject("WelcomeManager", &root->transform);
  AudioManager* audio = hub->AddComponent<AudioManager>();
  root->SetActive(true);
  // The slider meets an audio manager that has not started in the first frame; the second leaves
  // room for it to catch up.
  w.Step(2);
  // The stored 0.4 times 10. A slider that did not wait would show 0 from the unloaded volume, or
  // still the scene's 7.
  EXPECT_FLOAT_EQ(slider->Value(), 4);
  EXPECT_FLOAT_EQ(audio->generalVolume, 0.5f);
  // Starting the slider must not write the manager's early zeros over the stored volumes.
  EXPECT_FLOAT_EQ(w.prefs().GetFloat("GeneralVolume", -1), 0.5f);
  EXPECT_FLOAT_EQ(w.prefs().GetFloat("BackgroundVolume", -1), 0.4f);
}

}  // namespace
