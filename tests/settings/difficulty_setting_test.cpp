// The difficulty slider through the engine: each step stores its speed factor and shows its name,
// and the stored step survives the menu's language pass, whatever order the scene creates them in.
#include <gtest/gtest.h>

#include "localisation/language_management.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "settings/difficulty_setting.h"
#include "support/test_world.h"

namespace {

// The menu's dictionary on "WelcomeManager" and the setting on "DifficultySetting" with its slider
// and text, built inactive and activated as a scene load does (the dictionary first).
struct DifficultyPage {
  explicit DifficultyPage(TestWorld& w, bool refsFromSceneData = false) {
    Scene& s = w.NewScene("new_welcome");
    SceneObject* root = s.CreateObject("Menu");
    root->SetActive(false);
    dictionary = s.CreateObject("WelcomeManager", &root->transform)->AddComponent<LanguageManagement>();
    SceneObject* setting = s.CreateObject("DifficultySetting", &root->transform);
    slider = s.CreateObject("DifficultySlider", &setting->transform)->AddComponent<Slider>();
    slider->maxValue = 3;
    slider->wholeNumbers = true;
    slider->SetValueWithoutNotify(1);
    text = s.CreateObject("DifficultyText", &setting->transform)->AddComponent<Text>();
    difficulty = setting->AddComponent<Difficulty_Setting>();
    if (refsFromSceneData) {
      difficulty->slider = slider;
      difficulty->DifficultyText = text;
    }
    slider->onValueChanged.AddListener([d = Ref<Difficulty_Setting>(difficulty)](float) {
      if (d) d->UpdateDifficulty();
    });
    root->SetActive(true);
  }
  LanguageManagement* dictionary;
  Slider* slider;
  Text* text;
  Difficulty_Setting* difficulty;
};

TEST(DifficultySettingTest, EachStepStoresItsFactorAndShowsItsName) {
  TestWorld w;
  w.prefs().SetString("Language", "en");
  DifficultyPage page(w);
  w.Step();
  EXPECT_FLOAT_EQ(page.slider->Value(), 1) << "nothing stored: normal";
  const struct {
    float step, factor;
    const char* name;
  } steps[] = {{3, 1.6f, "Hell"}, {0, 0.7f, "Easy"}, {2, 1.3f, "Hard"}, {1, 1.0f, "Normal"}};
  for (const auto& s : steps) {
    page.slider->SetValue(s.step);
    EXPECT_FLOAT_EQ(w.prefs().GetFloat("Difficulty", -1), s.factor) << s.step;
    EXPECT_FLOAT_EQ(w.prefs().GetFloat("Difficulty_Rawdata", -1), s.step);
    EXPECT_EQ(page.text->text, s.name);
  }
  EXPECT_FLOAT_EQ(Difficulty_Setting::GetReal_Dvalue(7), 0.7f) << "any other step";
}

TEST(DifficultySettingTest, TheStoredStepSurvivesTheLanguagePassAndItsNameFollowsTheLanguage) {
  for (bool refsFromSceneData : {false, true}) {
    SCOPED_TRACE(refsFromSceneData ? "slider and text set in scene data" : "found by name");
    TestWorld w;
    w.prefs().SetFloat("Difficulty_Rawdata", 3);
    w.prefs().SetFloat("Difficulty", 1.6f);
    w.prefs().SetString("Language", "jp");
    DifficultyPage page(w, refsFromSceneData);
    w.Step();
    // The dictionary's creation reached the setting before the scene created it.
    EXPECT_FLOAT_EQ(w.prefs().GetFloat("Difficulty_Rawdata", -1), 3);
    EXPECT_FLOAT_EQ(w.prefs().GetFloat("Difficulty", -1), 1.6f);
    EXPECT_FLOAT_EQ(page.slider->Value(), 3);
    EXPECT_EQ(page.text->text, "地獄");

    w.prefs().SetString("Language", "ch");
    page.dictionary->SetLanguage();
    EXPECT_EQ(page.text->text, "地狱");
    EXPECT_FLOAT_EQ(page.slider->Value(), 3) << "the slider stays";
  }
}

}  // namespace
