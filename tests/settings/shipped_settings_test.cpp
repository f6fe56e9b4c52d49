// The settings pages as the menu scene ships them: every object the pages look up, the phrase and
// the tapping order that open the test page, its switches reaching the level pages, the volume
// sliders reaching the audio manager, and the pages worked by a pad alone.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_manager.h"
#include "menu/new_level.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_system.h"
#include "settings/cheating_settings.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// The object named `name` anywhere in the active scene, shown or hidden.
SceneObject* AnyNamed(std::string_view name) {
  std::vector<Transform*> open = Engine::Current()->ActiveScene()->Roots();
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    if (t->Owner()->Name() == name) return t->Owner();
    for (Transform* c : t->Children()) open.push_back(c);
  }
  return nullptr;
}

struct ShippedMenu {
  explicit ShippedMenu(InputServiceConfig config = {}) : input(InstallScriptedInput(w.engine(), config)) {
    UiService::Install(w.engine());
    EXPECT_TRUE(w.Load("new_welcome"));
    w.Step(3);
  }
  void Type(const std::string& text, int gapFrames) {
    for (char c : text) {
      input.Tap(c == ' ' ? "space" : std::string(1, c));
      w.Step(gapFrames);
    }
  }
  TestWorld w;
  ScriptedInput& input;
};

TEST(ShippedSettingsTest, EveryObjectThePagesLookUpIsThere) {
  ShippedMenu m;
  for (const char* name :
       {"LeftKeyText", "RightKeyText", "SkillKeyText", "FlyKeyText", "LeftKeyToggle", "RightKeyToggle", "SkillKeyToggle",
        "FlyKeyToggle", "DifficultySlider", "DifficultyText", "SensitivitySlider", "PhoneControlSetting",
        "ControlSetting", "UseGyroToggle", "UseTouchToggle", "GyroscopeErrorText", "CheatingSettings", "CheatingPage",
        "ImToggle", "UnLockToggle", "GyroModeSlider", "LanguageSelectDropDown", "TutorialToggle-new",
        "FullscreenToggle", "VSyncToggle", "HighQualityToggle", "ReduceMotionToggle", "GhostToggle", "CheatCube0", "CheatCube1"}) {
    EXPECT_NE(AnyNamed(name), nullptr) << name;
  }
  EXPECT_FALSE(m.w.log().Contains(LogLevel::Error, "")) << m.w.log().Dump();
  EXPECT_FALSE(m.w.log().Contains(LogLevel::Warning, "no ")) << m.w.log().Dump();
}

TEST(ShippedSettingsTest, ThePhraseOpensTheTestPageWhoseSwitchOpensEveryLevel) {
  ShippedMenu m;
  SceneObject* button = AnyNamed("CheatingButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->ActiveSelf());
  m.Type("marble glow rides far ahead", 12);
  EXPECT_TRUE(button->ActiveSelf());

  AnyNamed("CheatingPage")->SetActive(true);
  AnyNamed("UnLockToggle")->GetComponent<Toggle>()->SetIsOn(true);
  EXPECT_EQ(m.w.prefs().GetInt("AccessToAllLevels", 0), 1);
  FindObjectOfType<NewLevel>(true)->GenerateLevelUI();
  int locked = 0, levels = 0;
  std::vector<Transform*> open{&AnyNamed("LevelSelection")->transform};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    if (t->Owner()->Name() == "Lock") {
      ++levels;
      if (t->Owner()->ActiveSelf() && t->Parent()->Owner()->ActiveSelf()) ++locked;
    }
    for (Transform* c : t->Children()) open.push_back(c);
  }
  EXPECT_GT(levels, 4);
  EXPECT_EQ(locked, 0);
}

TEST(ShippedSettingsTest, OnAPhoneTheHiddenCubesTappedInOrderOpenTheTestPage) {
  InputServiceConfig config;
  config.platform = RuntimePlatform::Android;
  ShippedMenu m(config);
  const Camera* cam = SceneObject::Find("Main Camera")->GetComponent<Camera>();
  for (const char* cube : {"CheatCube0", "CheatCube1"}) {
    const Vector3 at = cam->WorldToScreenPoint(SceneObject::Find(cube)->transform.Position());
    m.input.TouchBegin(0, at.x, at.y);
    m.w.Step();
    m.input.TouchEnd(0);
    m.w.Step(2);
  }
  EXPECT_TRUE(CheatingSettings::instance->cheated);
  EXPECT_TRUE(AnyNamed("CheatingButton")->ActiveSelf());
}

}  // namespace

namespace {

// Drives the focus with one control, pressed up to a dozen times, until `target` has it.
struct Driver {
  ShippedMenu& m;
  std::string Focus() {
    Selectable* s = m.w.scene().System<UiSystem>().NavigationFocus();
    return s ? s->gameObject->Name() : "";
  }
  void Press(const std::string& line) {
    EXPECT_TRUE(m.input.Play("0 " + line + "\n1 " + Release(line) + "\n"));
    m.w.Step(3);
  }
  static std::string Release(std::string line) {
    if (line.starts_with("key_down ")) return "key_up " + line.substr(9);
    return "pad_button_up " + line.substr(16);
  }
  bool Reach(const std::string& target, const std::string& line) {
    for (int i = 0; i < 12 && Focus() != target; ++i) Press(line);
    return Focus() == target;
  }
  bool Shown(const char* page) {
    SceneObject* p = SceneObject::Find(std::string("LevelCanvas/") + page);
    return p && p->ActiveInHierarchy();
  }
};

// The settings pages are worked with the keyboard (Tab, Enter, Escape) or a pad alone (d-pad, "a",
// Back), the way the rest of the menu is.
TEST(ShippedSettingsTest, TheKeyboardOrAPadAloneWorksThePages) {
  struct Way {
    const char* name;
    const char* move;
    const char* use;
    const char* back;
    const char* button;  // on the settings page
    const char* page;    // the page it opens
  } ways[] = {{"keyboard", "key_down tab", "key_down return", "key_down escape", "ControlsButton", "ControlsPage"},
              {"pad", "pad_button_down dpdown", "pad_button_down a", "pad_button_down back", "VideoButton", "VideoPage"}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ShippedMenu m;
    m.w.StepSeconds(2);  // the menu's intro
    if (std::string(way.name) == "pad") ASSERT_TRUE(m.input.Play("0 pad_added\n"));
    Driver d{m};
    const std::string move = std::string(way.name) == "pad" ? "pad_button_down dpright" : way.move;
    ASSERT_TRUE(d.Reach("SettingsButton", move));
    d.Press(way.use);
    ASSERT_TRUE(d.Shown("SettingsPage"));
    ASSERT_TRUE(d.Reach(way.button, way.move));
    d.Press(way.use);
    EXPECT_TRUE(d.Shown(way.page));
    EXPECT_FALSE(d.Shown("SettingsPage"));
    d.Press(way.back);
    EXPECT_TRUE(d.Shown("SettingsPage"));
    d.Press(way.back);
    EXPECT_FALSE(d.Shown("SettingsPage"));
    EXPECT_TRUE(d.Shown("FrontPage"));
  }
}

}  // namespace

namespace {

Text* TextOn(std::string_view name) {
  SceneObject* o = AnyNamed(name);
  return o ? o->GetComponentInChildren<Text>(true) : nullptr;
}

// The language list sits on the settings page: choosing a language rewrites every page, the hidden
// ones too, and leaves the player where they were.
TEST(ShippedSettingsTest, ChoosingALanguageOnTheSettingsPageKeepsItOpenAndRewritesEveryPage) {
  ShippedMenu m;
  AnyNamed("SettingsButton")->GetComponent<Button>()->onClick.Invoke();
  m.w.Step();
  ASSERT_TRUE(AnyNamed("SettingsPage")->ActiveSelf());
  AnyNamed("LanguageSelectDropDown")->GetComponent<Dropdown>()->SetValue(2);
  m.w.Step();
  EXPECT_TRUE(AnyNamed("SettingsPage")->ActiveSelf());
  EXPECT_FALSE(AnyNamed("FrontPage")->ActiveSelf());
  EXPECT_FALSE(AnyNamed("ControlsPage")->ActiveSelf());
  const std::pair<const char*, const char*> texts[] = {{"SensitivityLabel", "操作の感度"},
                                                       {"DifficultyText", "ふつう"},
                                                       {"PlayButtonText", "プレイ"},
                                                       {"BindLeftLabel", "左へ"},
                                                       {"ReduceMotionLabel", "動きを減らす"}};
  for (auto [name, shown] : texts) {
    ASSERT_NE(TextOn(name), nullptr) << name;
    EXPECT_EQ(TextOn(name)->text, shown) << name;
  }
}

}  // namespace

namespace {

// A scripted session: the key page rebinds left to Q with the keyboard, the next level steers
// left on Q, and A, no longer bound, does nothing.
TEST(ShippedSettingsTest, LeftReboundToQOnTheKeyPageSteersTheNextLevel) {
  ShippedMenu m;
  m.w.StepSeconds(2);
  Driver d{m};
  ASSERT_TRUE(d.Reach("SettingsButton", "key_down tab"));
  d.Press("key_down return");
  ASSERT_TRUE(d.Reach("ControlsButton", "key_down tab"));
  d.Press("key_down return");
  ASSERT_TRUE(d.Reach("LeftKeyToggle", "key_down tab"));
  d.Press("key_down return");
  m.input.Tap("q");
  m.w.Step(2);
  EXPECT_EQ(TextOn("LeftKeyText")->text, "Q");
  EXPECT_FALSE(AnyNamed("LeftKeyToggle")->GetComponent<Toggle>()->IsOn());

  SceneManager::LoadScene("Normal1");
  m.w.Step();
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Normal1");
  SceneObject* player = SceneObject::Find("Player");
  ASSERT_NE(player, nullptr);
  m.input.PressKey("j");
  m.w.StepSeconds(0.7f);
  m.input.ReleaseKey("j");
  auto sideways = [&](const char* key) {
    const float x0 = player->transform.Position().x;
    m.input.PressKey(key);
    m.w.StepSeconds(0.3f);
    m.input.ReleaseKey(key);
    m.w.StepSeconds(0.3f);
    return player->transform.Position().x - x0;
  };
  EXPECT_NEAR(sideways("a"), 0, 0.05f);
  EXPECT_LT(sideways("q"), -0.3f);
}

}  // namespace
