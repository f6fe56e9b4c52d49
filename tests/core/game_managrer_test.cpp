/*
 * Takes levels built by TestLevel through start, death and win, and checks what the game manager
 * leaves in the preferences, the time scale, the obstacles and the log. Some tests hold J through
 * the countdown; others call GameStart, Restart or GameWon directly to skip it. Preferences that a
 * level should read are written before Build, since activation may already use them. Obstacles go
 * in through Build's extra list, which wakes them ahead of the hub so that the manager's creation
 * can find and freeze them. Each table row gets a new world, so nothing stored by one row reaches
 * the next.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/level_fixture.h"
#include "support/scripted_input.h"

namespace {

struct TimeScaleCase {
  int code;
  // Empty means that no difficulty is stored, which must behave like 1.
  std::optional<float> difficulty;
  float scale;
  float step;
};

// J held from the first frame: the level starts once the 0.5 s countdown has run out.
TEST(GameManagrerTest, StartKeyHeldDuringCountdownStartsWhenItEnds) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  TestLevel l = TestLevel::Build(w.NewScene("Normal1"), {.playerGravity = false});
  input.PressKey("j");
  // 0.45 s stops just short of the 0.5 s countdown and the further 0.1 s crosses it. J is never
  // pressed again, so the held key alone has to start the level.
  w.StepSeconds(0.45f);
  EXPECT_FALSE(l.movement->GameStarted);
  EXPECT_FALSE(l.gm->IsGameStarted);
  EXPECT_TRUE(l.startPanel->ActiveSelf());
  w.StepSeconds(0.1f);
  EXPECT_TRUE(l.movement->GameStarted);
  EXPECT_TRUE(l.gm->IsGameStarted);
  EXPECT_FALSE(l.startPanel->ActiveSelf());
}

TEST(GameManagrerTest, TimeScaleByStoredDifficultyAfterTheStart) {
  // A scale below 1 shrinks the physics step with it, 0.02 * 0.7 = 0.014, while 1.3 leaves it at
  // 0.02. Code 1 ignores the stored difficulty and stays at 1, whichever way the setting points.
  const TimeScaleCase cases[] = {
      {0, 1.3f, 1.3f, 0.02f}, {0, 0.7f, 0.7f, 0.014f}, {0, std::nullopt, 1.0f, 0.02f},
      {1, 1.6f, 1.0f, 0.02f}, {1, 0.7f, 1.0f, 0.02f},  {2, 0.7f, 0.7f, 0.014f},
  };
  for (const TimeScaleCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " difficulty " + std::to_string(c.difficulty.value_or(-1)));
    TestWorld w;
    if (c.difficulty) w.prefs().SetFloat("Difficulty", *c.difficulty);
    ScriptedInput& input = InstallScriptedInput(w.engine());
    TestLevel l = TestLevel::Build(w.NewScene("Normal1"), {.code = c.code, .playerGravity = false});
    input.PressKey("j");
    w.StepSeconds(0.6f);
    ASSERT_TRUE(l.gm->IsGameStarted);
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.scale);
    EXPECT_NEAR(Time::FixedDeltaTime(), c.step, 1e-6f);
    // Compares for equality, so the message must appear for code 1 and must be absent for the
    // other codes.
    EXPECT_EQ(w.log().Contains("Timing levels cant have difficulty setting !!"), c.code == 1);
  }
}

TEST(GameManagrerTest, ObstaclesFrozenUntilStartThenReleasedOutsideDroppingBoxes) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  SceneObject* group = s.CreateObject("Group");
  group->SetActive(false);
  SceneObject* dropping = s.CreateObject("droppingBox3");
  dropping->SetActive(false);
  // A box with a parent is not deactivated by itself; it sleeps because its group is inactive, and
  // it wakes when Build activates the group.
  SceneObject* free = MakeTaggedBox(s, "Swing", "Obstacle", {0, 5, 20}, {1, 1, 1}, &group->transform);
  SceneObject* held = MakeTaggedBox(s, "Box", "Obstacle", {0, 5, 30}, {1, 1, 1}, &dropping->transform);
  RigidBody* freeRb = free->AddComponent<RigidBody>();
  RigidBody* heldRb = held->AddComponent<RigidBody>();
  TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {group, dropping});
  // No frame has been stepped, so the freeze has to happen during the hub's activation.
  EXPECT_EQ(freeRb->Constraints(), RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(heldRb->Constraints(), RigidbodyConstraints::FreezeAll);
  l.gm->GameStart();
  EXPECT_EQ(freeRb->Constraints(), RigidbodyConstraints::None);
  // The start releases the box under the plain group but leaves the one under droppingBox3 frozen.
  EXPECT_EQ(heldRb->Constraints(), RigidbodyConstraints::FreezeAll);
  EXPECT_FALSE(w.log().Contains("No obstacles detected!"));
}

TEST(GameManagrerTest, NoObstaclesAreReportedAndTheLevelStillStarts) {
  TestWorld w;
  TestLevel l = TestLevel::Build(w.NewScene("Normal1"), {.playerGravity = false});
  l.gm->GameStart();
  EXPECT_TRUE(l.gm->IsGameStarted);
  EXPECT_TRUE(w.log().Contains("No obstacles detected!"));
}

// Obstacles the registry copies sit at the scene root; every start (the random portal starts again)
// releases them with the others.
TEST(GameManagrerTest, RootObstaclesAreReleasedAtEveryStart) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  SceneObject* root = MakeTaggedBox(s, "Loose", "Obstacle", {0, 5, 10});
  RigidBody* rootRb = root->AddComponent<RigidBody>();
  SceneObject* group = s.CreateObject("Group");
  group->SetActive(false);
  RigidBody* later = MakeTaggedBox(s, "Later", "Obstacle", {0, 5, 20}, {1, 1, 1}, &group->transform)
                         ->AddComponent<RigidBody>();
  TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {root, group});
  l.gm->GameStart();
  EXPECT_EQ(rootRb->Constraints(), RigidbodyConstraints::None);
  EXPECT_EQ(later->Constraints(), RigidbodyConstraints::None);
  SceneObject* copy = MakeTaggedBox(s, "Copy", "Obstacle", {0, 5, 30});
  RigidBody* copyRb = copy->AddComponent<RigidBody>();
  // This box appears after the manager's creation, so nothing has frozen it. It is frozen by hand
  // to make the release at the second start visible.
  copyRb->SetConstraints(RigidbodyConstraints::FreezeAll);
  copy->SetActive(true);
  // Starting again has to look at the scene's root objects anew, since the copy did not exist at
  // the first start.
  l.gm->GameStart();
  EXPECT_EQ(copyRb->Constraints(), RigidbodyConstraints::None);
  EXPECT_FALSE(w.log().Contains("No obstacles detected!"));
}

// A listed obstacle that is gone (the registry removed it) is skipped; the rest are released.
TEST(GameManagrerTest, ListedObstaclesThatAreGoneAreSkipped) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  SceneObject* group = s.CreateObject("Group");
  group->SetActive(false);
  SceneObject* gone = MakeTaggedBox(s, "Gone", "Obstacle", {0, 5, 10}, {1, 1, 1}, &group->transform);
  SceneObject* kept = MakeTaggedBox(s, "Kept", "Obstacle", {0, 5, 20}, {1, 1, 1}, &group->transform);
  RigidBody* keptRb = kept->AddComponent<RigidBody>();
  keptRb->SetConstraints(RigidbodyConstraints::FreezeAll);
  TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {group});
  l.gm->FreezeObstaclesTillStart = false;
  // The list is written by hand, with freezing turned off, so that GameStart walks a list whose
  // first entry has been destroyed. Stopping at that entry would leave the second box frozen.
  l.gm->obstacles = {gone, kept};
  Destroy(gone);
  w.Step(1);
  l.gm->GameStart();
  EXPECT_EQ(keptRb->Constraints(), RigidbodyConstraints::None);
}

struct ProgressCase {
  std::optional<int> stored;
  float playerZ;  // start line at 0, end line at 100: z is the percentage
  // Empty means that the key must not be written at all, which differs from a stored 0.
  std::optional<int> expected;
};

TEST(GameManagrerTest, RestartStoresProgressOnlyWhenItBeatsTheRecord) {
  const ProgressCase cases[] = {
      {40, 37.6f, 40}, {20, 37.6f, 37}, {std::nullopt, 120, 100}, {std::nullopt, -5, std::nullopt}, {99, 99.9f, 99},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE("z " + std::to_string(c.playerZ));
    TestWorld w;
    if (c.stored) w.prefs().SetInt("Normal1Percent", *c.stored);
    TestLevel l = TestLevel::Build(w.NewScene("Normal1"), {.playerPosition = {0, 0.5f, c.playerZ}, .playerGravity = false});
    // The HUD needs frames to turn the player's position into a percentage before Restart reads
    // it. The body is kinematic, so z does not move meanwhile.
    w.Step(2);
    l.gm->Restart();
    EXPECT_EQ(w.prefs().HasKey("Normal1Percent"), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(w.prefs().GetInt("Normal1Percent", -1), *c.expected);
    }
    EXPECT_TRUE(l.camera->playerDead);
    EXPECT_TRUE(l.whiteImage->ActiveSelf());
    EXPECT_TRUE(w.log().Contains("WhiteFadeIn!"));
  }
}

TEST(GameManagrerTest, WinStoresHundredOnceAndLaterDeathsChangeNothing) {
  TestWorld w;
  w.prefs().SetInt("Normal1Percent", 30);
  TestLevel l = TestLevel::Build(w.NewScene("Normal1"), {.playerPosition = {0, 0.5f, 50}, .playerGravity = false});
  w.Step(2);
  // The second win and the death after it must both be ignored: one "Game Won" and no white fade
  // in the log.
  l.gm->GameWon();
  l.gm->GameWon();
  l.gm->Restart();
  EXPECT_EQ(w.log().Count("Game Won"), 1);
  EXPECT_FALSE(w.log().Contains("WhiteFadeIn!"));
  // The player stands at 50 percent, so the 100 comes from the win itself and not from the HUD.
  EXPECT_EQ(w.prefs().GetInt("Normal1Percent", 0), 100);
  EXPECT_EQ(w.prefs().GetString("IsNormal1TutorialEnabled", ""), "false");
  EXPECT_TRUE(l.panel->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  // Time passes so that a restart scheduled by the late death would have had its chance to show.
  w.StepSeconds(3);
  EXPECT_FALSE(l.gm->IsInvoking("RestartGame"));
}

TEST(GameManagrerTest, ProgressKeyAndSingleton) {
  {
    // The inner block ends this world before the next one is built. With two levels alive at once,
    // the second manager would find the singleton slot taken and the check for the error below
    // would fail.
    TestWorld w;
    TestLevel l = TestLevel::Build(w.NewScene("FinalLevel"), {.playerGravity = false});
    EXPECT_EQ(l.gm->LevelName, "FinalLevelPercent");
    EXPECT_TRUE(w.log().Contains("This is it! The final level!"));
    EXPECT_EQ(GameManagrer::singleton, l.gm);
  }
  TestWorld w;
  TestLevel l = TestLevel::Build(w.NewScene("Space12"), {.code = 3, .playerGravity = false});
  EXPECT_EQ(l.gm->LevelName, "Space12Percent");
  EXPECT_TRUE(w.log().Contains("We are now playing level Space12Percent"));
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, "Error assigning singleton"));
}

}  // namespace
