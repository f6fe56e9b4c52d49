/*
 * Moves a player along a small course and steps frames to check what the course's markers do: the
 * fallout threshold, the start and end line triggers, and the closing screen with its exit button.
 * Each test places the player or sends input, steps enough frames for the component to notice,
 * then reads the outcome from the component, the HUD, the stored preferences or the log. The
 * fallout tests use a bare player object and a minimal game manager, while the line tests build a
 * whole TestLevel.
 */
#include <gtest/gtest.h>

#include "core/cross_end_line.h"
#include "core/end_of_level.h"
#include "core/fallout_detect.h"
#include "core/level_fixture.h"
#include "platform/physics/physics.h"
#include "support/scripted_input.h"

namespace {

// Fallout markers at (z, y), made before the detector.
FalloutDetect* MakeDetector(Scene& s, std::initializer_list<Vector2> zy, SceneObject*& player) {
  for (const Vector2& p : zy) {
    SceneObject* m = s.CreateObject("FalloutPoint");
    m->SetTag("FalloutPoints");
    // The pair is (z, y), so {100, -10} becomes a marker at (0, -10, 100).
    m->transform.SetPosition(Vector3(0, p.y, p.x));
  }
  player = s.CreateObject("Player");
  player->SetTag("Player");
  SceneObject* gm = s.CreateObject("GameManager");
  // Kept inactive until the category code is set and both managers are attached, so neither starts
  // up half configured.
  gm->SetActive(false);
  gm->AddComponent<LevelManager>()->LevelCategoryCode = 0;
  gm->AddComponent<GameManagrer>();
  gm->SetActive(true);
  // Added last because the sorting test reads falloutPositions before any frame has run: the
  // markers must already exist when the detector is created.
  return s.CreateObject("FalloutDetector")->AddComponent<FalloutDetect>();
}

struct FalloutCase {
  Vector2 playerZY;
  bool restarts;
};

TEST(FalloutDetectTest, ThresholdIsTheLineBetweenNeighbouringPoints) {
  // With markers at (0, 0) and (100, -10) the line drops 0.1 per unit. At z 50 the threshold is
  // -5; before the first marker the line is extended back, giving 1 at z -10; past the last one it
  // stays at -10 instead of going on to -15.
  const FalloutCase cases[] = {
      {{50, -4.9f}, false}, {{50, -5.1f}, true}, {{-10, 0.9f}, true}, {{-10, 1.1f}, false}, {{150, -9.9f}, false},
      {{150, -10.1f}, true},
  };
  for (const FalloutCase& c : cases) {
    SCOPED_TRACE("z " + std::to_string(c.playerZY.x) + " y " + std::to_string(c.playerZY.y));
    TestWorld w;
    SceneObject* player = nullptr;
    FalloutDetect* d = MakeDetector(w.NewScene("Normal1"), {{0, 0}, {100, -10}}, player);
    // This player has no body, so it stays at the height given through all the steps.
    player->transform.SetPosition(Vector3(0, c.playerZY.y, c.playerZY.x));
    // Passing points is one per check: give the detector enough frames.
    w.Step(5);
    EXPECT_EQ(GameManagrer::singleton->GameHasEnded, c.restarts);
    EXPECT_EQ(w.log().Contains("FalloutDetector: Player fallout -- threshold: "), c.restarts);
    (void)d;
  }
}

TEST(FalloutDetectTest, PointsSortedByZAndPassedOnePerCheck) {
  TestWorld w;
  SceneObject* player = nullptr;
  // Given out of order on purpose: the detector has to sort them by z itself.
  FalloutDetect* d = MakeDetector(w.NewScene("Normal1"), {{30, 3}, {10, 1}, {20, 2}}, player);
  ASSERT_EQ(d->falloutPositions.size(), 3u);
  EXPECT_EQ(d->falloutPositions[0].z, 10);
  EXPECT_EQ(d->falloutPositions[1].z, 20);
  EXPECT_EQ(d->falloutPositions[2].z, 30);
  player->transform.SetPosition(Vector3(0, 50, 35));
  w.Step(1);
  // lastPoint is an index while the log counts from one. The player at z 35 is already past all
  // three markers, yet each frame moves on by one only, so the last index, 2, takes two frames.
  EXPECT_EQ(d->lastPoint, 1);
  EXPECT_TRUE(w.log().Contains("Currently at point2"));
  w.Step(1);
  EXPECT_EQ(d->lastPoint, 2);
  EXPECT_TRUE(w.log().Contains("Currently at point3"));
  // Beyond the last marker the threshold is that marker's own height, 3, so 2.9 counts as a fall.
  player->transform.SetPosition(Vector3(0, 2.9f, 35));
  w.Step(1);
  EXPECT_TRUE(w.log().Contains("threshold: 3"));
}

TEST(FalloutDetectTest, NoPointsDisablesTheDetector) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  // Nothing in this scene carries the FalloutPoints tag, so the detector must switch itself off.
  FalloutDetect* d = s.CreateObject("FalloutDetector")->AddComponent<FalloutDetect>();
  w.Step(3);
  EXPECT_FALSE(d->Enabled());
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "FalloutDetector: detector is enabled but no points are set."));
}

// The player body is dropped into the end line's trigger.
TEST(EndLineTest, WinsOnceStoresHundredAndStopsTheCamera) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 0.5f, 98}});
  auto* trigger = l.endLine->AddComponent<BoxCollider>();
  trigger->SetSize(Vector3(10, 10, 2));
  trigger->SetTrigger(true);
  auto* end = l.endLine->AddComponent<EndLine>();
  SceneObject* child = s.CreateObject("Flag", &l.endLine->transform);
  end->child = child;
  w.Step(1);
  EXPECT_TRUE(child->ActiveSelf());  // within 2000 units
  l.player->transform.SetPosition(Vector3(0, 0, 100));
  w.Step(3);
  EXPECT_EQ(w.log().Count("Game Won"), 1);
  // Progress is stored under the scene name followed by Percent, and a win counts as 100.
  EXPECT_EQ(w.prefs().GetInt("Normal1Percent", 0), 100);
  EXPECT_TRUE(l.camera->stop);
  EXPECT_TRUE(l.panel->ActiveSelf());
  // Out and back in: the game manager ignores the second end.
  l.player->transform.SetPosition(Vector3(0, 0, 80));
  w.Step(3);
  l.player->transform.SetPosition(Vector3(0, 0, 100));
  w.Step(3);
  EXPECT_EQ(w.log().Count("Game Won"), 1);
}

TEST(EndLineTest, ChildShownOnlyWithinTwoThousandUnits) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  // The end line is 2500 units away at first, so the flag is hidden; from z 600 the gap is 1900
  // and it must show. EndLine sits on the flag's parent, so hiding the flag does not stop the
  // component that has to bring it back.
  TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 0.5f, 0}, .endZ = 2500, .playerGravity = false});
  auto* end = l.endLine->AddComponent<EndLine>();
  SceneObject* child = s.CreateObject("Flag", &l.endLine->transform);
  end->child = child;
  w.Step(1);
  EXPECT_FALSE(child->ActiveSelf());
  l.player->transform.SetPosition(Vector3(0, 0.5f, 600));
  // The flag is given just over a second to appear; the test does not demand it on the next frame.
  w.StepSeconds(1.1f);
  EXPECT_TRUE(child->ActiveSelf());
}

TEST(StartLineTest, EntryShowsStartTextExitMakesProgressLive) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  // The player starts outside the trigger and without gravity, so only the moves below cause an
  // entry and an exit.
  TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 0.5f, -10}, .playerGravity = false});
  SceneObject* scoreObj = s.CreateObject("Score", &l.canvas->transform);
  l.hud->score = scoreObj->AddComponent<Text>();
  auto* trigger = l.startLine->AddComponent<BoxCollider>();
  trigger->SetSize(Vector3(10, 10, 2));
  trigger->SetTrigger(true);
  l.startLine->AddComponent<StartLine>();
  w.Step(2);
  l.player->transform.SetPosition(Vector3(0, 0.5f, 0));
  w.Step(2);
  EXPECT_EQ(l.hud->score->text, "startdisplay");
  // Entering only changes the text; the progress display must wait until the player has left the
  // trigger.
  EXPECT_FALSE(l.hud->enableText);
  l.player->transform.SetPosition(Vector3(0, 0.5f, 10));
  w.Step(2);
  EXPECT_TRUE(l.hud->enableText);
}

TEST(EndOfLevelTest, MarksCompleteAllAndShowsExitAfterClick) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  Scene& s = w.NewScene("End");
  SceneObject* button = s.CreateObject("ExitButton");
  SceneObject* screen = s.CreateObject("Screen");
  screen->SetActive(false);
  screen->AddComponent<EndOfLevel>()->ExitButton = button;
  screen->SetActive(true);
  w.Step(2);
  EXPECT_FALSE(button->ActiveSelf());
  // Showing the screen is enough to store completion; no click has been made yet.
  EXPECT_EQ(w.prefs().GetInt("CompleteAll", 0), 1);
  // Frames without a physics step (short frames, or none at all at time scale 0) still see the click.
  Time::SetTimeScale(0);
  input.Click(100, 100);
  w.Step(2);
  EXPECT_TRUE(button->ActiveSelf());
}

TEST(EndOfLevelTest, AKeyShowsTheExitTooSoTheKeyboardCanLeave) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  Scene& s = w.NewScene("End");
  SceneObject* button = s.CreateObject("ExitButton");
  // Here the component is already live when ExitButton is assigned, so the button has to be hidden
  // during the frames that follow.
  s.CreateObject("Screen")->AddComponent<EndOfLevel>()->ExitButton = button;
  w.Step(2);
  ASSERT_FALSE(button->ActiveSelf());
  input.Tap("return");
  w.Step(2);
  EXPECT_TRUE(button->ActiveSelf());
}

}  // namespace
