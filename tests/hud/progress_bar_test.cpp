// The bar along the top of a shipped course: it fills with the run's progress and marks the best
// progress stored for the level.
#include <gtest/gtest.h>

#include "hud/game_ui.h"
#include "hud/progress_bar.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "player/player_collision.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Loads a course with a chosen stored best and compares the progress bar's anchors with that value
// and the HUD's percentage. Each test builds a BarRun, checks that the load succeeded, then steps
// its world. The preference is written before the load, and a negative value leaves it unset.
struct BarRun {
  explicit BarRun(int stored) : input(InstallScriptedInput(w.engine())) {
    if (stored >= 0) w.prefs().SetInt("Practice1Percent", stored);
    loaded = w.Load("Practice1");
    input.PressKey("j");
  }
  ProgressBar* Bar() { return FindObjectOfType<ProgressBar>(); }
  // Must stay declared before input, whose initialiser already uses the world's engine.
  TestWorld w;
  ScriptedInput& input;
  bool loaded = false;
};

TEST(ProgressBarTest, TheBestMarkStandsAtTheStoredRecordAndIsHiddenWithoutOne) {
  struct Case {
    int stored;  // -1: nothing stored
    bool shown;
    float x;
  } cases[] = {{-1, false, 0}, {0, false, 0}, {40, true, 0.4f}, {100, true, 1}, {250, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    BarRun r(c.stored);
    ASSERT_TRUE(r.loaded);
    r.w.Step();
    ProgressBar* bar = r.Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->bestMark);
    EXPECT_EQ(bar->bestMark->gameObject->ActiveSelf(), c.shown);
    if (c.shown) {
      EXPECT_FLOAT_EQ(bar->bestMark->anchorMin.x, c.x);
      EXPECT_FLOAT_EQ(bar->bestMark->anchorMax.x, c.x);
    }
  }
}

TEST(ProgressBarTest, FillsWithTheRunAndADeathFurtherOnMovesTheMarkThereForTheNextTry) {
  // A best of 5 lies below the 10 percent asserted later, so the death must set a new one.
  BarRun r(5);
  ASSERT_TRUE(r.loaded);
  r.w.StepSeconds(2);
  GameUI* hud = FindObjectOfType<GameUI>();
  ProgressBar* bar = r.Bar();
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(hud->percentage, 10) << "under way";
  EXPECT_NEAR(bar->fill->anchorMax.x, hud->percentage / 100, 0.01f);
  EXPECT_FLOAT_EQ(bar->fill->anchorMin.x, 0);

  // Read before the death, since the new try resets progress; the cast drops the fraction, so 37.8
  // gives 37 and a mark at 0.37.
  const int reached = static_cast<int>(hud->percentage);
  FindObjectOfType<PlayerCollision>()->PlayerDeath();
  r.w.StepSeconds(1);
  bar = r.Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Best(), reached);
  EXPECT_FLOAT_EQ(bar->bestMark->anchorMin.x, reached / 100.0f);
  EXPECT_NEAR(bar->fill->anchorMax.x, 0, 0.01f) << "the new try starts empty";
}
}  // namespace
