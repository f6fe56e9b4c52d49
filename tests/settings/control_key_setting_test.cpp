// The key-binding page: which pressed letter goes to which waiting action, and what is ignored.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "settings/control_key_setting.h"
#include "settings/settings_fixture.h"

namespace {

constexpr std::array<const char*, 4> kActions = {"Left", "Right", "Skill", "Fly"};

struct BindingPage {
  explicit BindingPage(std::vector<std::pair<std::string, std::string>> stored = {}) {
    for (const auto& [key, value] : stored) w.world.prefs().SetString(key, value);
    for (std::size_t i = 0; i < kActions.size(); ++i) {
      texts[i] = w.AddText(std::string(kActions[i]) + "KeyText");
      toggles[i] = w.AddToggle(std::string(kActions[i]) + "KeyToggle", false);
    }
    page = w.Object("ControlSetting")->AddComponent<ControlKeySetting>();
    w.world.Step();
  }
  std::string Shown() const {
    std::string s;
    for (const Text* t : texts) s += t->text;
    return s;
  }
  std::string Stored(const char* key) { return w.world.prefs().GetString(key, "-"); }

  SettingsWorld w;
  std::array<Text*, 4> texts{};
  std::array<Toggle*, 4> toggles{};
  ControlKeySetting* page = nullptr;
};

TEST(ControlKeySettingTest, ShowsTheStoredKeysUpperCaseAndResets) {
  BindingPage p({{"LeftKey", "q"}, {"FlyKey", "L"}});
  EXPECT_EQ(p.Shown(), "QDJL");  // lower-case from the old option page, defaults for the rest
  p.page->ResetToDefault();
  EXPECT_EQ(p.Shown(), "ADJK");
  EXPECT_EQ(p.Stored("LeftKey") + p.Stored("RightKey") + p.Stored("SkillKey") + p.Stored("FlyKey"), "ADJK");
}

TEST(ControlKeySettingTest, APressedLetterGoesToTheWaitingActionUnlessAnotherHasIt) {
  struct Case {
    const char* name;
    int waiting;                     // index of the toggle switched on
    std::vector<const char*> keys;   // pressed together in one frame
    const char* shown;               // the four texts afterwards
    bool stillWaiting;
  } cases[] = {
      {"a free letter", 0, {"q"}, "QDJK", false},
      {"the right key for left", 0, {"d"}, "ADJK", true},
      {"left's own letter again", 0, {"a"}, "ADJK", false},
      {"J and A together, A examined and taken", 3, {"j", "a"}, "ADJK", true},
      {"B and X together, B is earlier", 3, {"x", "b"}, "ADJB", false},
      {"a digit", 1, {"5"}, "ADJK", true},
      {"the space bar", 1, {"space"}, "ADJK", true},
      {"Backspace, the restart key", 0, {"backspace"}, "ADJK", true},
      {"an arrow", 2, {"left"}, "ADJK", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BindingPage p;
    p.toggles[c.waiting]->SetIsOn(true);
    for (const char* k : c.keys) p.w.input.Tap(k);
    p.w.world.Step();
    EXPECT_EQ(p.Shown(), c.shown);
    EXPECT_EQ(p.toggles[c.waiting]->IsOn(), c.stillWaiting);
    const std::string key = std::string(kActions[c.waiting]) + "Key";
    if (!c.stillWaiting) EXPECT_EQ(p.Stored(key.c_str()), std::string(1, c.shown[c.waiting]));
    else EXPECT_EQ(p.Stored(key.c_str()), "-");
  }
}

TEST(ControlKeySettingTest, AtMostOneToggleWaitsLeftFirst) {
  BindingPage p;
  p.toggles[2]->SetIsOn(true);
  p.toggles[1]->SetIsOn(true);  // right outranks skill
  p.w.world.Step();
  EXPECT_TRUE(p.toggles[1]->IsOn());
  EXPECT_FALSE(p.toggles[2]->IsOn());
  p.toggles[3]->SetIsOn(true);  // fly does not outrank right: no lasting effect
  p.w.world.Step();
  EXPECT_TRUE(p.toggles[1]->IsOn());
  EXPECT_FALSE(p.toggles[3]->IsOn());
  // The one left waiting takes the next free letter.
  p.w.input.Tap("m");
  p.w.world.Step();
  EXPECT_EQ(p.Shown(), "AMJK");
  EXPECT_FALSE(p.toggles[1]->IsOn());
}

}  // namespace

namespace {

// Rebinding left to Q on the page: the next level steers left on Q, and A is free.
TEST(ControlKeySettingTest, ABindingMadeOnThePageSteersInTheNextLevel) {
  BindingPage p;
  p.toggles[0]->SetIsOn(true);
  p.w.input.Tap("q");
  p.w.world.Step(2);
  ASSERT_EQ(p.Stored("LeftKey"), "Q");

  ASSERT_TRUE(p.w.world.Load("Normal1"));
  SceneObject* player = SceneObject::Find("Player");
  ASSERT_NE(player, nullptr);
  p.w.input.PressKey("j");
  p.w.world.StepSeconds(0.7f);
  p.w.input.ReleaseKey("j");
  auto sideways = [&](const char* key) {
    const float x0 = player->transform.Position().x;
    p.w.input.PressKey(key);
    p.w.world.StepSeconds(0.3f);
    p.w.input.ReleaseKey(key);
    p.w.world.StepSeconds(0.3f);
    return player->transform.Position().x - x0;
  };
  EXPECT_NEAR(sideways("a"), 0, 0.05f);
  EXPECT_LT(sideways("q"), -0.3f);
}

}  // namespace
