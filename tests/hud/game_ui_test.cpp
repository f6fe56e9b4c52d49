// GameUI through the engine: progress and countdown texts, time-out, the timed finish record,
// pause and continue, and the start panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hud/hud_level.h"
#include "platform/ui/button.h"
#include "support/scripted_input.h"

namespace {

TEST(GameUITest, FirstFrameShowsReadyTextLevelAndStartPanel) {
  TestWorld w;
  HudLevel l(w, 0, 2);
  w.Step(1);
  EXPECT_EQ(l.score->text, "readydisplay");  // no dictionary yet: the key itself
  EXPECT_EQ(l.levelText->text, "leveldisplay  5");
  EXPECT_EQ(l.ui->level, 5);
  EXPECT_TRUE(l.startPanel->ActiveSelf());
  EXPECT_FALSE(l.pausedPanel->ActiveSelf());
  EXPECT_FLOAT_EQ(l.ui->distance, 100.0f);
  EXPECT_EQ(l.ui->Player.Get(), l.player);
  EXPECT_FALSE(l.ui->Timing);
  EXPECT_FALSE(l.manager->PlayerDestructable);  // only timed levels force it on
}

TEST(GameUITest, ProgressTextOnUntimedLevels) {
  struct Case {
    float z;
    const char* text;
    float percentage;
  };
  const Case cases[] = {
      {-5, "0%", -5}, {0, "0%", 0}, {37.4f, "37%", 37.4f}, {50.5f, "51%", 50.5f},
      {99.6f, "100%", 99.6f}, {150, "100%", 150},  // not clamped, and shown as 100% before the end line
  };
  TestWorld w;
  HudLevel l(w, 0, 2);
  w.Step(1);
  l.ui->enableText = true;
  for (const Case& c : cases) {
    l.PlaceAt(c.z);
    w.Step(1);
    EXPECT_EQ(l.score->text, c.text) << "z " << c.z;
    EXPECT_NEAR(l.ui->percentage, c.percentage, 1e-3);
  }
  EXPECT_TRUE(l.ui->recorded);
  EXPECT_FALSE(Prefs::HasKey("TimingRecord/0/2/5"));
}

TEST(GameUITest, ProgressWaitsForTheLiveTextAndKeepsItsValueWithoutPlayer) {
  TestWorld w;
  HudLevel l(w, 0, 2);
  w.Step(1);
  l.PlaceAt(40);
  w.Step(1);
  EXPECT_EQ(l.score->text, "readydisplay");
  EXPECT_NEAR(l.ui->percentage, 40, 1e-3);
  Destroy(l.player);
  w.Step(2);
  EXPECT_NEAR(l.ui->percentage, 40, 1e-3);
}

TEST(GameUITest, CountdownTextFormatAndColour) {
  struct Case {
    int chapter;
    float remaining;
    const char* text;
  };
  const Case cases[] = {
      {2, 12.5f, "<color=black>12.50</color>"},
      {3, 12.5f, "<color=white>12.50</color>"},
      {2, 25.0f, "<color=black>25.00</color>"},
      {2, 9.99f, "<color=red>9.99</color>"},
      {3, 9.5f, "<color=red>9.50</color>"},
      {2, 0.45f, "<color=red>.45</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + ", remaining " + std::to_string(c.remaining));
    TestWorld w;
    HudLevel l(w, 1, c.chapter, 30);
    w.Step(1);
    ASSERT_TRUE(l.ui->Timing);
    l.ui->enableText = true;
    l.ui->timepassed = 30 - c.remaining - w.frameTime();
    w.Step(1);
    EXPECT_EQ(l.score->text, c.text);
  }
}

TEST(GameUITest, TimedLevelSetUpAndRecordKey) {
  TestWorld w;
  Prefs::SetFloat("Difficulty", 1.3f);
  HudLevel l(w, 1, 2, 26, "Timing5");
  EXPECT_TRUE(l.ui->Timing);
  EXPECT_TRUE(l.manager->PlayerDestructable);
  w.Step(1);
  EXPECT_EQ(l.ui->PrefName, "TimingRecord/1/2/5");
  EXPECT_NEAR(l.ui->Limited_Time, 20.0f, 1e-4);
  EXPECT_FLOAT_EQ(l.ui->timepassed, 0.0f);  // no clock before the text is live
}

TEST(GameUITest, TimeOutKillsUnlessImmortal) {
  for (int immortal : {0, 1}) {
    SCOPED_TRACE("Immortal " + std::to_string(immortal));
    TestWorld w;
    Prefs::SetInt("Immortal", immortal);
    HudLevel l(w, 2, 3, 1, "Space3");
    w.Step(1);
    l.ui->enableText = true;
    w.StepSeconds(1.1f);
    EXPECT_EQ(l.score->text, "timeoutdisplay");
    EXPECT_EQ(l.collision->IsPlayerDead, immortal == 0);
    EXPECT_EQ(l.player->ActiveSelf(), immortal != 0);
    w.Step(3);
    EXPECT_EQ(l.score->text, "timeoutdisplay");
  }
}

TEST(GameUITest, ZeroTimeLimitTimesOutOnTheFirstLiveFrame) {
  TestWorld w;
  Prefs::SetInt("Immortal", 1);
  HudLevel l(w, 1, 2);
  w.Step(1);
  l.ui->enableText = true;
  w.Step(1);
  EXPECT_EQ(l.score->text, "timeoutdisplay");
}

TEST(GameUITest, TimedFinishIsStoredOnceAndShowsTheResultThreeSecondsLater) {
  TestWorld w;
  HudLevel l(w, 1, 2, 60, "Timing5");
  w.Step(1);
  l.ui->enableText = true;
  l.PlaceAt(50);
  w.StepSeconds(1.0f);
  l.PlaceAt(99.9f);
  w.Step(1);
  EXPECT_FALSE(Prefs::HasKey("TimingRecord/1/2/5"));  // 99.9 % is not yet the finish
  l.PlaceAt(100);
  w.Step(1);
  const float finish = l.ui->timepassed;
  EXPECT_NEAR(Prefs::GetFloat("TimingRecord/1/2/5", -1), finish, 1e-5);
  // Past the end line the clock stands and nothing is written again.
  l.PlaceAt(130);
  w.StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(l.ui->timepassed, finish);
  EXPECT_FALSE(l.timerDisplay->ActiveSelf());
  w.StepSeconds(0.6f);
  EXPECT_TRUE(l.timerDisplay->ActiveSelf());
  EXPECT_NEAR(Prefs::GetFloat("TimingRecord/1/2/5", -1), finish, 1e-5);
}

// After the finish the body rolls on, off the end of the floor, and a timed course of code 1 puts
// it back at its start: the clock has stopped for good, and there is no time-out behind the result.
TEST(GameUITest, AfterTheFinishTheClockStaysStoppedWhereverTheBodyGoes) {
  TestWorld w;
  HudLevel l(w, 1, 2, 10, "Timing5");
  l.manager->DelayTime = 100;  // a wrongful time-out's restart would not reload the scene under the test
  w.Step(1);
  l.ui->enableText = true;
  l.PlaceAt(50);
  w.StepSeconds(4);
  l.PlaceAt(100);
  w.Step(1);
  const float finish = l.ui->timepassed;
  l.PlaceAt(-2);
  w.StepSeconds(8);
  EXPECT_FLOAT_EQ(l.ui->timepassed, finish);
  EXPECT_NE(l.score->text, "timeoutdisplay");
  EXPECT_FALSE(l.collision->IsPlayerDead);
  EXPECT_NEAR(Prefs::GetFloat("TimingRecord/1/2/5", -1), finish, 1e-5);
}

// Continue gives the run back the time it was paused at (difficulty scale and physics step), however
// long Escape was held; a continue without a pause runs at time scale 1.
TEST(GameUITest, EscapePausesAndContinueRestoresTheRunningTime) {
  struct Case {
    float scale;
    float step;
  };
  for (const Case& c : {Case{1.6f, 0.02f}, Case{0.7f, 0.014f}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.scale));
    TestWorld w;
    ScriptedInput& input = InstallScriptedInput(w.engine());
    HudLevel l(w, 0, 2);
    w.Step(1);
    Time::SetTimeScale(c.scale);
    Time::SetFixedDeltaTime(c.step);
    input.PressKey("escape");
    w.Step(5);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(l.pausedPanel->ActiveSelf());
    EXPECT_FALSE(l.white->ActiveSelf());
    input.ReleaseKey("escape");
    w.Step(1);
    l.ui->ContinueGame();
    EXPECT_FALSE(l.pausedPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.scale);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), c.step);
  }
  TestWorld w;
  HudLevel l(w, 0, 2);
  w.Step(1);
  Time::SetTimeScale(0);
  l.ui->ContinueGame();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(GameUITest, PhoneIgnoresEscapeAndStartShowsPauseButton) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  Prefs::SetInt("DeviceIsPhone", 1);
  HudLevel l(w, 0, 2);
  w.Step(1);
  input.PressKey("escape");
  w.Step(2);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(l.pausedPanel->ActiveSelf());
  l.ui->StartGame();
  EXPECT_FALSE(l.startPanel->ActiveSelf());
  EXPECT_TRUE(l.pauseButton->ActiveSelf());
}

TEST(GameUITest, DesktopStartHidesOnlyTheStartPanel) {
  TestWorld w;
  HudLevel l(w, 0, 2);
  w.Step(1);
  l.ui->StartGame();
  EXPECT_FALSE(l.startPanel->ActiveSelf());
  EXPECT_FALSE(l.pauseButton->ActiveSelf());
}

// The scene list Logo, new_welcome, Normal1, Normal2; every scene but Logo has its file. Each level's
// pause panel has a restart and a menu button, its level-complete panel "Next level" and an exit.
const std::filesystem::path kListedLevels = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "tests/hud/fixtures/data";

Button* ButtonAt(const char* path) {
  Transform* t = SceneObject::Find("Canvas")->transform.Find(path);
  return t ? t->Owner()->GetComponent<Button>() : nullptr;
}

// A button whose scene cannot be loaded leaves the level paused, as it was, instead of letting it run
// on behind the pause panel.
TEST(GameUITest, LeavingForASceneThatCannotBeLoadedKeepsThePause) {
  const std::filesystem::path noScenes = std::filesystem::temp_directory_path() / "runcube-hud-no-scenes";
  std::filesystem::create_directories(noScenes);
  for (const char* button : {"Restart", "ReturnToMenu", "NextLevel"}) {
    SCOPED_TRACE(button);
    TestWorld w(noScenes);
    HudLevel l(w, 0, 2);
    w.Step(1);
    Time::SetTimeScale(1.3f);
    l.ui->GamePaused();
    ASSERT_TRUE(l.ui->CallMethod(button));
    w.Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Normal5");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(l.pausedPanel->ActiveSelf());
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "cannot be loaded; staying in this level"));
    l.ui->ContinueGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.3f);
  }
  // The last level of the list has no "Next level".
  TestWorld w(kListedLevels);
  ASSERT_TRUE(w.Load("Normal2"));
  w.Step(1);
  EXPECT_FALSE(ButtonAt("LevelCompletePanel/NextLevelButton")->gameObject->ActiveSelf());
  EXPECT_TRUE(ButtonAt("LevelCompletePanel/ExitButton")->gameObject->ActiveSelf());
}

// Leaving a paused hell run: the next scene starts at normal time.
TEST(GameUITest, ButtonsLeaveForTheirSceneAtNormalTime) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{"PausedPanel/RestartButton", "Normal1"}, Case{"PausedPanel/MenuButton", "new_welcome"},
                        Case{"LevelCompletePanel/NextLevelButton", "Normal2"}}) {
    SCOPED_TRACE(c.button);
    TestWorld w(kListedLevels);
    ASSERT_TRUE(w.Load("Normal1"));
    w.Step(1);
    ASSERT_TRUE(ButtonAt(c.button)->gameObject->ActiveSelf());
    Time::SetTimeScale(1.6f);
    Time::SetFixedDeltaTime(0.014f);
    FindObjectOfType<GameUI>()->GamePaused();
    ButtonAt(c.button)->onClick.Invoke();
    w.Step(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    EXPECT_EQ(w.log().Count("We are now playing level Normal1Percent"), std::string(c.scene) == "Normal1" ? 2 : 1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  }
}

}  // namespace
