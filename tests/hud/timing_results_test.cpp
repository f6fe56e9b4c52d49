// The panels that close a level: the timing result with the best time per level, and the moves
// on from the result and level-complete panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "audio/sound_cues.h"
#include "hud/hud_level.h"
#include "hud/level_complete_ui.h"
#include "hud/timer_display.h"
#include "platform/math/format.h"

namespace {

// A timed level whose timing-result panel holds its three texts.
struct ResultLevel : HudLevel {
  ResultLevel(TestWorld& w, int code, int chapter, const std::string& scene) : HudLevel(w, code, chapter, 60, scene), w(w) {
    auto text = [&](const char* name) {
      SceneObject* o = w.scene().CreateObject(name);
      o->transform.SetParent(&timerDisplay->transform);
      return o->AddComponent<Text>();
    };
    scoreText = text("ScoreText");
    newRecord = text("NewRecord");
    bestTime = text("BestTime");
    result = timerDisplay->AddComponent<TimerDisplay>();
    result->ScoreText = scoreText;
    result->NewRecord = newRecord;
    result->BestTime = bestTime;
    cues = hub->AddComponent<SoundCues>();
  }
  // Runs the level to a finish after `seconds` on the clock, and on until the panel has shown.
  void FinishIn(float seconds) {
    w.Step(1);
    ui->enableText = true;
    PlaceAt(99);
    w.Step(1);
    ui->timepassed = seconds - w.frameTime();
    PlaceAt(100);
    w.Step(1);
    w.StepSeconds(3.05f);
    w.Step(1);
  }
  TestWorld& w;
  Text* scoreText;
  Text* newRecord;
  Text* bestTime;
  TimerDisplay* result;
  SoundCues* cues;
};

TEST(TimingResultsTest, TheBestTimeIsTheLowestAndOnlyABetterOneIsARecord) {
  struct Case {
    int code, chapter;
    const char* scene;
    std::optional<float> bestBefore;
    float finish;
    const char* shown;
    bool record;
    float bestAfter;
  };
  const Case cases[] = {
      {1, 2, "Timing5", std::nullopt, 23.456f, "23.46s", true, 23.456f},  // the first finish
      {1, 2, "Timing5", 20, 25, "25.00s", false, 20},                      // slower
      {1, 2, "Timing5", 25, 20, "20.00s", true, 20},                       // faster
      {1, 2, "Timing5", 20, 20, "20.00s", false, 20},                      // a tie is no record
      {1, 2, "Timing5", 0, 30, "30.00s", true, 30},                        // a best of 0 is none
      {2, 3, "Space1", std::nullopt, 0.5f, ".50s", true, 0.5f},
      {2, 3, "Space1", 12, 11, "11.00s", true, 11},
  };
  for (const Case& c : cases) {
    const std::string key = "TimingRecord/" + std::to_string(c.code) + "/" + std::to_string(c.chapter) + "/" +
                            std::string(c.scene).substr(std::string(c.scene).find_first_of("0123456789"));
    SCOPED_TRACE(key + " finished in " + std::to_string(c.finish));
    TestWorld w;
    if (c.bestBefore) Prefs::SetFloat(key + "_BestTime", *c.bestBefore);
    ResultLevel l(w, c.code, c.chapter, c.scene);
    l.FinishIn(c.finish);
    ASSERT_TRUE(l.timerDisplay->ActiveSelf());
    EXPECT_EQ(l.result->prefName, key);
    EXPECT_EQ(l.result->bestTimeName, key + "_BestTime");
    EXPECT_NEAR(Prefs::GetFloat(key, -1), c.finish, 1e-4);
    EXPECT_NEAR(Prefs::GetFloat(key + "_BestTime", -1), c.bestAfter, 1e-4);
    EXPECT_EQ(l.scoreText->text, c.shown);
    EXPECT_EQ(l.newRecord->Enabled(), c.record);
    EXPECT_EQ(l.cues->newRecordSource && l.cues->newRecordSource->IsPlaying(), c.record) << "the record cue";
    // The label comes from the dictionary (this fixture has none); the time follows it.
    EXPECT_TRUE(l.bestTime->text.ends_with(" " + FormatNumber(c.bestAfter, "##.00") + "s")) << l.bestTime->text;
  }
}

// A panel shown without a finishing time has nothing to compare: it says so, and a best time
// already kept stays.
TEST(TimingResultsTest, WithoutAFinishingTimeTheBestIsKept) {
  for (const std::optional<float> best : {std::optional<float>(20), std::optional<float>()}) {
    SCOPED_TRACE(best ? "a best of 20" : "no best");
    TestWorld w;
    if (best) Prefs::SetFloat("TimingRecord/1/2/5_BestTime", *best);
    ResultLevel l(w, 1, 2, "Timing5");
    w.Step(1);
    l.ui->DisplayScore();
    w.Step(1);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "No timing score?!"));
    EXPECT_EQ(l.scoreText->text, ".00s");
    EXPECT_FALSE(l.newRecord->Enabled());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("TimingRecord/1/2/5_BestTime", -1), best.value_or(0));
    EXPECT_TRUE(l.bestTime->text.ends_with(best ? " 20.00s" : " .00s")) << l.bestTime->text;
  }
}

// The scene list Logo, new_welcome, Normal1, Normal2.
const std::filesystem::path kListedLevels = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "tests/hud/fixtures/data";

// The panels' buttons leave at normal time, also from a run paused behind them.
TEST(TimingResultsTest, HomeRetryAndTheLevelCompletePanelLoadTheirScenes) {
  struct Case {
    const char* method;
    const char* scene;
  };
  for (const Case& c : {Case{"GoToHome", "new_welcome"}, Case{"Retry", "Normal1"}, Case{"RestartGame", "Normal2"}}) {
    SCOPED_TRACE(c.method);
    TestWorld w(kListedLevels);
    ASSERT_TRUE(w.Load("Normal1"));
    w.Step(1);
    SceneObject* panel = w.scene().CreateObject("Panel");
    Component* control = std::string(c.method) == "RestartGame" ? static_cast<Component*>(panel->AddComponent<LevelCompleteUI>())
                                                                 : panel->AddComponent<TimerDisplay>();
    Time::SetTimeScale(0);
    ASSERT_TRUE(control->CallMethod(c.method));
    w.Step(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
  }
}

TEST(TimingResultsTest, TheLevelCompletePanelGoesNowhereFromATimedLevelOrTheLastLevel) {
  {
    TestWorld w;
    HudLevel l(w, 1, 2, 60, "Timing5");
    w.Step(1);
    l.canvas->AddComponent<LevelCompleteUI>()->RestartGame();
    w.Step(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Timing5");
    EXPECT_FALSE(w.log().Contains(LogLevel::Error, "cannot be loaded"));
  }
  TestWorld w(kListedLevels);
  ASSERT_TRUE(w.Load("Normal2"));
  w.Step(1);
  w.scene().CreateObject("Panel")->AddComponent<LevelCompleteUI>()->RestartGame();
  w.Step(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Normal2");
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "cannot be loaded; staying in this level"));
}

}  // namespace

namespace {

SceneObject* Named(const std::string& path) {
  Transform* t = SceneObject::Find("LevelBase/Canvas")->transform.Find(path);
  return t ? t->Owner() : nullptr;
}

// The shipped level base: a timed course shows its level-complete panel without the way on to the
// next level, then its timing result; an untimed course keeps that way on.
TEST(TimingResultsTest, AShippedTimedCourseGoesOnFromItsResultPanel) {
  TestWorld w;
  Prefs::SetString("Language", "en");
  ASSERT_TRUE(w.Load("Practice2"));
  w.Step(1);
  GameUI* hud = FindObjectOfType<GameUI>();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->TimerDisplay.Get(), Named("TimingResultPanel"));
  hud->enableText = true;
  w.StepSeconds(2);
  SceneObject* player = SceneObject::Find("LevelBase/Player");
  const Transform* end = hud->EndLine.Get();
  player->transform.SetPosition({0, 1, end->Position().z});
  w.Step(2);
  EXPECT_TRUE(Named("LevelCompletePanel")->ActiveSelf());
  EXPECT_FALSE(Named("LevelCompletePanel/NextLevelButton")->ActiveSelf());
  EXPECT_FALSE(Named("TimingResultPanel")->ActiveSelf());
  w.StepSeconds(3.1f);
  ASSERT_TRUE(Named("TimingResultPanel")->ActiveSelf());
  const float time = Prefs::GetFloat("TimingRecord/1/2/2", -1);
  EXPECT_NEAR(time, 2, 0.1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("TimingRecord/1/2/2_BestTime", -1), time);
  auto textOf = [](const char* path) { return Named(path)->GetComponent<Text>(); };
  EXPECT_EQ(textOf("TimingResultPanel/ResultCard/ScoreText")->text, FormatNumber(time, "##.00") + "s");
  EXPECT_TRUE(textOf("TimingResultPanel/ResultCard/NewRecord")->Enabled());
  EXPECT_EQ(textOf("TimingResultPanel/ResultCard/NewRecord")->text, "New record!");
  EXPECT_EQ(textOf("TimingResultPanel/ResultCard/BestTime")->text, "Best: " + FormatNumber(time, "##.00") + "s");

  TestWorld untimed;
  ASSERT_TRUE(untimed.Load("Normal1"));
  untimed.Step(1);
  EXPECT_TRUE(Named("LevelCompletePanel/NextLevelButton")->ActiveSelf());
}

}  // namespace
