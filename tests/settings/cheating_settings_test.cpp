// The hidden test page: the typed phrase and the tapping order that unlock it, and its switches
// reaching the game.
#include <gtest/gtest.h>

#include <string>

#include "core/level_fixture.h"
#include "settings/cheating_settings.h"
#include "settings/phone_cheat_trigger.h"
#include "settings/settings_fixture.h"

namespace {

// Builds the hidden page in a headless menu, and the tests then unlock it through typed keys or
// tapped cubes and read back the unlocked state, the log and the stored preferences. The hub is
// switched off while the component gets its button and phrase, so both are in place when it is
// activated; one step then lets it start. Every pointer here refers to an object in `w`, and each
// test or case builds its own page, so no typing progress carries over. The static `instance`
// outlives the world, so the destructor clears it before `w` goes.
struct TestPage {
  explicit TestPage(bool phone, std::string phrase = "ab c") : w({phone, true, false, false}) {
    button = w.Object("CheatingButton");
    SceneObject* holder = w.Object("CheatingSettings");
    page = w.Object("CheatingPage", holder);
    immortal = w.AddToggle("ImToggle", false, page);
    unlock = w.AddToggle("UnLockToggle", false, page);
    gyro = w.AddSlider("GyroModeSlider", 0, 3, true, page);
    page->SetActive(false);
    w.hub->SetActive(false);
    settings = w.hub->AddComponent<CheatingSettings>();
    settings->CheatingButton = button;
    settings->ActivationCode = std::move(phrase);
    w.hub->SetActive(true);
    w.world.Step();
  }
  ~TestPage() { CheatingSettings::instance = nullptr; }
  // Types `text` with `gapFrames` frames from one key to the next.
  void Type(const std::string& text, int gapFrames) {
    // The gap also runs after the last key, so the unlocking has at least one frame to happen
    // before the caller checks.
    for (char c : text) {
      w.input.Tap(c == ' ' ? "space" : std::string(1, c));
      w.world.Step(gapFrames);
    }
  }
  // Needs both the flag and the visible button, so a half-finished unlock counts as locked.
  bool Unlocked() const { return settings->cheated && button->ActiveSelf(); }

  SettingsWorld w;
  SceneObject* button = nullptr;
  SceneObject* page = nullptr;
  Toggle* immortal = nullptr;
  Toggle* unlock = nullptr;
  Slider* gyro = nullptr;
  CheatingSettings* settings = nullptr;
};

TEST(CheatingSettingsTest, ThePhraseTypedWithoutLongPausesUnlocks) {
  struct Case {
    const char* name;
    const char* typed;
    int gapFrames;  // at 60 frames a second
    bool unlocks;
  } cases[] = {
      {"quick", "ab c", 10, true},
      {"pauses just under a second", "ab c", 59, true},
      {"a pause over a second", "ab c", 61, false},
      {"wrong keys between", "axb zzc", 8, true},
      {"a wrong character", "ab d", 8, false},
  };
  // At 60 frames a second 59 frames last about 0.98 s and 61 about 1.02 s, either side of the
  // one-second limit. In "axb zzc" the x and both z are passed over without losing the place,
  // while "ab d" never supplies the final c.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage p(false);
    EXPECT_FALSE(p.button->ActiveSelf());
    p.Type(c.typed, c.gapFrames);
    EXPECT_EQ(p.Unlocked(), c.unlocks);
  }
}

TEST(CheatingSettingsTest, APauseStartsThePhraseAgain) {
  TestPage p(false);
  p.Type("ab", 10);
  p.w.world.StepSeconds(1.5f);
  // After the pause the place in the phrase is back at its start, so the space and c match
  // nothing; the whole phrase has to follow.
  p.Type(" c", 10);
  EXPECT_FALSE(p.Unlocked());
  p.Type("ab c", 10);
  EXPECT_TRUE(p.Unlocked());
}

TEST(CheatingSettingsTest, WithoutAPhraseNothingUnlocks) {
  TestPage p(false, "");
  // The text begins with the phrase the other tests use, so a built-in fallback to it would show
  // up here.
  p.Type("ab c marble glow rides far ahead ", 5);
  EXPECT_FALSE(p.Unlocked());
  EXPECT_EQ(p.settings->pointer, 0);
}

TEST(CheatingSettingsTest, PhoneTapsInOrderUnlock) {
  struct Case {
    const char* name;
    std::vector<int> taps;
    bool unlocks;
  } cases[] = {
      {"0 then 1", {0, 1}, true},
      {"1 first", {1, 0}, false},
      {"0 twice", {0, 0, 1}, false},
      {"a wrong start, then right", {1, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage p(true);
    PhoneCheatTrigger* cubes[2];
    for (int id = 0; id < 2; ++id) {
      cubes[id] = p.w.Object("CheatCube" + std::to_string(id))->AddComponent<PhoneCheatTrigger>();
      cubes[id]->CheatID = id;
    }
    // Lets the cubes start before the first tap.
    p.w.world.Step();
    // Taps 1, 0, 1 unlock because the early 1 is passed over and 0 then 1 follow in order. Taps 0,
    // 0, 1 do not: the repeated 0 spoils the sequence.
    for (int id : c.taps) {
      cubes[id]->gameObject->SendMessage("Action");
      p.w.world.Step();
    }
    EXPECT_EQ(p.Unlocked(), c.unlocks);
    EXPECT_EQ(p.w.world.log().Contains("Set cheat true!"), c.unlocks);
  }
}

TEST(CheatingSettingsTest, UnlockingLoadsTheSwitchesAndEachStoresItsKey) {
  for (bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "phone" : "desktop");
    TestPage p(phone);
    // Stored after the page's component has started, so the switches can only show these values if
    // they are read at the unlocking.
    p.w.world.prefs().SetInt("Immortal", 1);
    p.w.world.prefs().SetInt("GyroMode", 2);
    // Sets the tapping progress directly, with no cubes in the scene; the next frame must notice
    // it and unlock.
    if (phone) p.settings->CurrentCheatID = 2;
    else p.Type("ab c", 5);
    p.w.world.Step();
    ASSERT_TRUE(p.Unlocked());
    EXPECT_FALSE(p.page->ActiveSelf());  // opened later by the button
    EXPECT_TRUE(p.immortal->IsOn());
    // Nothing is stored for this switch, and a missing key reads as off.
    EXPECT_FALSE(p.unlock->IsOn());
    EXPECT_EQ(p.gyro->gameObject->ActiveSelf(), phone);
    if (phone) EXPECT_FLOAT_EQ(p.gyro->Value(), 2);
    else EXPECT_TRUE(p.w.world.log().Contains("Disabled gyro!"));

    p.page->SetActive(true);
    p.immortal->SetIsOn(false);
    p.unlock->SetIsOn(true);
    // On a desktop the slider is hidden, yet a change to it is still stored.
    p.gyro->SetValue(3);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(p.w.world.prefs().GetInt("Immortal", -1), 0);
    EXPECT_EQ(p.w.world.prefs().GetInt("AccessToAllLevels", -1), 1);
    EXPECT_EQ(p.w.world.prefs().GetInt("GyroMode", -1), 3);
  }
}

TEST(CheatingSettingsTest, ImmortalitySwitchedOnThePageHoldsInTheNextLevel) {
  TestPage p(false);
  p.Type("ab c", 5);
  ASSERT_TRUE(p.Unlocked());
  p.page->SetActive(true);
  p.immortal->SetIsOn(true);

  // From here the page's widgets are left alone; the switch has to reach the new level without
  // them.
  Scene& s = p.w.world.NewScene("Normal5");
  SceneObject* group = s.CreateObject("Group");
  group->SetActive(false);
  // The player starts straight above this obstacle, so the second that follows tests the
  // immortality and not just an empty level.
  MakeTaggedBox(s, "Thing", "Obstacle", {0, 0, 0}, {4, 1, 4}, &group->transform);
  TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 1.2f, 0}}, {group});
  p.w.world.StepSeconds(1);
  EXPECT_FALSE(l.collision->IsPlayerDead);
}

TEST(CheatingSettingsTest, ASecondInstanceWarnsAndTakesTheSlot) {
  TestPage p(false);
  SceneObject* other = p.w.Object("Other");
  // No frame is stepped: the object is active, so the warning and the change of `instance` must
  // both have happened by the time AddComponent returns.
  auto* second = other->AddComponent<CheatingSettings>();
  EXPECT_TRUE(p.w.world.log().Contains("There is more than one CheatingSettings Object in this scene!"));
  EXPECT_EQ(CheatingSettings::instance, second);
}

}  // namespace
