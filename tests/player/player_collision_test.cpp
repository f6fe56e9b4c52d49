/*
 * Drives player deaths and checks what they leave behind in the scene, the log and the stored
 * counters. The first test loads a fixture scene, while the others build a level in a fresh
 * TestWorld; death then comes from a physical contact, a fall or a direct PlayerDeath call.
 * Preferences are the state shared between test and game: starting values are written before the
 * level is built, and results are read back from the same keys. One death must count once, however
 * many contacts or calls report it, and none may count after the run has ended.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/level_fixture.h"
#include "support/scripted_input.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "tests/core/fixtures/data";

int Clones(Scene& s, const std::string& name) {
  int n = 0;
  // The match is on the exact name, so the template, which has no "(Clone)" suffix, is not
  // counted.
  s.ForEachObject([&](SceneObject& o) { n += o.Name() == name + "(Clone)"; }, true);
  return n;
}

// The body falls onto an "Obstacle": one counted death, explosion, camera stop, restart, and the
// same scene loaded again 2 s later.
TEST(PlayerCollisionTest, ObstacleContactKillsOnceAndReloadsTwoSecondsLater) {
  TestWorld w(kFixtures);
  ASSERT_TRUE(w.Load("Normal3"));
  auto* collision = FindObjectOfType<PlayerCollision>();
  ASSERT_NE(collision, nullptr);
  SceneObject* explosion = w.scene().CreateObject("Explosion");
  explosion->SetActive(false);
  // Replacing the effect with an object of a known name lets Clones find the copy made at death.
  collision->ExplodeEffect = explosion;
  SceneObject* rig = w.scene().CreateObject("CameraHolder");
  auto* camera = rig->AddComponent<CameraFollow>();

  int frames = 0;
  // The limit of 120 frames turns a missed contact into a failed assertion instead of an endless
  // loop.
  while (!collision->IsPlayerDead && frames < 120) {
    w.Step();
    ++frames;
  }
  ASSERT_TRUE(collision->IsPlayerDead);
  EXPECT_FALSE(collision->gameObject->ActiveSelf());
  EXPECT_EQ(w.prefs().GetInt("NormalDeathNum", 0), 1);
  EXPECT_EQ(w.prefs().GetInt("TotalDeathNum", 0), 1);
  EXPECT_EQ(w.prefs().GetInt("AdvDeathNum", 0), 1);
  EXPECT_EQ(Clones(w.scene(), "Explosion"), 1);
  EXPECT_TRUE(camera->stop);
  EXPECT_TRUE(camera->playerDead);
  EXPECT_EQ(w.log().Count("WhiteFadeIn!"), 1);
  // This line is logged once per start of the level, so its count tells the first load (1) from
  // the reload (2).
  EXPECT_EQ(w.log().Count("We are now playing level Normal3Percent"), 1);

  // The two waits bracket the delay: nothing has reloaded at 1.9 s, and at 2.1 s it has.
  w.StepSeconds(1.9f);
  EXPECT_EQ(w.log().Count("We are now playing level Normal3Percent"), 1);
  w.StepSeconds(0.2f);
  EXPECT_EQ(w.log().Count("We are now playing level Normal3Percent"), 2);
  // The reload brings its own player, so the component is looked up again rather than read through
  // the old pointer.
  auto* fresh = FindObjectOfType<PlayerCollision>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsPlayerDead);
}

TEST(PlayerCollisionTest, TwoContactsInOneStepCountOneDeath) {
  TestWorld w;
  Scene& s = w.NewScene("Normal5");
  SceneObject* group = s.CreateObject("Group");
  // The boxes are made under an inactive parent that is handed to Build, so they cannot take part
  // before the level exists.
  group->SetActive(false);
  // The boxes span x -1.1 to -0.1 and 0.1 to 1.1, so a body falling at x = 0 that is wider than
  // the 0.2 gap meets both together.
  MakeTaggedBox(s, "Left", "Obstacle", {-0.6f, 0, 0}, {1, 1, 2}, &group->transform);
  MakeTaggedBox(s, "Right", "NonFreezingObstacle", {0.6f, 0, 0}, {1, 1, 2}, &group->transform);
  TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 1.2f, 0}}, {group});
  w.StepSeconds(1);
  EXPECT_TRUE(l.collision->IsPlayerDead);
  EXPECT_EQ(w.prefs().GetInt("NormalDeathNum", 0), 1);
  EXPECT_EQ(w.prefs().GetInt("TotalDeathNum", 0), 1);
  EXPECT_EQ(Clones(s, "Explosion"), 1);
  EXPECT_EQ(w.log().Count("WhiteFadeIn!"), 1);
}

struct ShieldCase {
  const char* name;
  int code;
  bool immortal;
  bool destructable;
  const char* tag;
};

TEST(PlayerCollisionTest, ContactsThatDoNotKill) {
  const ShieldCase cases[] = {
      {"ground", 0, false, true, "Ground"},   {"immortal", 0, true, true, "Obstacle"},
      {"skill shield", 0, false, false, "Obstacle"}, {"timed space", 2, false, true, "Obstacle"},
      {"timed code 1", 1, false, true, "Obstacle"},
  };
  for (const ShieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    // The preference is set before the level is built, whereas PlayerDestructable below is a field
    // of the manager and can only be set afterwards.
    if (c.immortal) w.prefs().SetInt("Immortal", 1);
    Scene& s = w.NewScene("Normal5");
    SceneObject* group = s.CreateObject("Group");
    group->SetActive(false);
    MakeTaggedBox(s, "Thing", c.tag, {0, 0, 0}, {4, 1, 4}, &group->transform);
    TestLevel l = TestLevel::Build(s, {.code = c.code, .playerPosition = {0, 1.2f, 0}}, {group});
    l.gm->PlayerDestructable = c.destructable;
    w.StepSeconds(1);
    EXPECT_FALSE(l.collision->IsPlayerDead);
    EXPECT_TRUE(l.player->ActiveSelf());
    // HasKey proves that no total was written at all; GetInt with a default of 0 could not tell
    // that from a stored 0.
    EXPECT_FALSE(w.prefs().HasKey("TotalDeathNum"));
  }
}

struct StatsCase {
  // Empty leaves the preference unset, which counts as Normal. Otherwise the fraction is dropped,
  // so 2.7 counts as 2, Hard; 7 and 3e9, the latter beyond int, match no counter.
  std::optional<float> rawDifficulty;
  int chapter;
  const char* scene;
  const char* counter;  // nullptr: no per-difficulty counter grows
  // Whether AdvDeathNum grows: in chapter 1 it stays put on Normal2 and Normal3 but grows on
  // Normal4.
  bool advert;
};

TEST(PlayerCollisionTest, CountedDeathStatistics) {
  const StatsCase cases[] = {
      {std::nullopt, 2, "Normal5", "NormalDeathNum", true}, {3, 2, "Normal5", "HellDeathNum", true},
      {0, 2, "Normal5", "EasyDeathNum", true},            {2.7f, 2, "Normal5", "HardDeathNum", true},
      {7, 2, "Normal5", nullptr, true},                   {3e9f, 2, "Normal5", nullptr, true},                   {1, 1, "Normal3", "NormalDeathNum", false},
      {1, 1, "Normal2", "NormalDeathNum", false},         {1, 1, "Normal4", "NormalDeathNum", true},
  };
  for (const StatsCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " chapter " + std::to_string(c.chapter));
    TestWorld w;
    if (c.rawDifficulty) w.prefs().SetFloat("Difficulty_Rawdata", *c.rawDifficulty);
    // Non-zero seeds show that the total is the sum of the four counters and not a tally of its
    // own: a Normal death gives 4 + 1 = 5, and raw difficulty 7 still gives 4.
    w.prefs().SetInt("EasyDeathNum", 4);
    w.prefs().SetInt("AdvDeathNum", 2);
    TestLevel l = TestLevel::Build(w.NewScene(c.scene), {.chapter = c.chapter, .playerGravity = false});
    w.Step(1);
    l.collision->PlayerDeath();
    // The repeated call must change nothing, so AdvDeathNum goes from 2 to 3 and not to 4.
    l.collision->PlayerDeath();
    int total = 0;
    for (const char* k : {"EasyDeathNum", "NormalDeathNum", "HardDeathNum", "HellDeathNum"}) {
      const int expected = (k == std::string("EasyDeathNum") ? 4 : 0) + (c.counter && k == std::string(c.counter) ? 1 : 0);
      EXPECT_EQ(w.prefs().GetInt(k, 0), expected) << k;
      total += expected;
    }
    // The default of -1 makes a total that was never written fail the comparison.
    EXPECT_EQ(w.prefs().GetInt("TotalDeathNum", -1), total);
    EXPECT_EQ(w.prefs().GetInt("AdvDeathNum", 0), c.advert ? 3 : 2);
  }
}

// Counters that have reached the int limits stay there instead of wrapping round.
TEST(PlayerCollisionTest, DeathCountersSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    int hell, hard, easy, adverts;
    int hellAfter, totalAfter, advertsAfter;
  };
  // In the last row Hell becomes 1 and the sum 1 - 2 + kMin lies one below the int range, so the
  // total is kMin. Clamping after each addition could give kMin + 1 if Easy and Hard were added
  // first, so the full sum has to be clamped.
  const Case cases[] = {
      {kMax, 0, 0, kMax, kMax, kMax, kMax},
      {kMax - 1, 0, 0, 0, kMax, kMax, 1},
      {kMax, kMax, 0, 0, kMax, kMax, 1},
      {0, 0, kMin, 0, 1, kMin + 1, 1},
      {0, -2, kMin, 0, 1, kMin, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hell " + std::to_string(c.hell) + " hard " + std::to_string(c.hard) + " easy " + std::to_string(c.easy));
    TestWorld w;
    // Raw difficulty 3 selects Hell, so Hard and Easy only feed the total.
    w.prefs().SetFloat("Difficulty_Rawdata", 3);
    w.prefs().SetInt("HellDeathNum", c.hell);
    w.prefs().SetInt("HardDeathNum", c.hard);
    w.prefs().SetInt("EasyDeathNum", c.easy);
    w.prefs().SetInt("AdvDeathNum", c.adverts);
    TestLevel l = TestLevel::Build(w.NewScene("Normal5"), {.playerGravity = false});
    w.Step(1);
    l.collision->PlayerDeath();
    EXPECT_EQ(w.prefs().GetInt("HellDeathNum", 0), c.hellAfter);
    EXPECT_EQ(w.prefs().GetInt("TotalDeathNum", 0), c.totalAfter);
    EXPECT_EQ(w.prefs().GetInt("AdvDeathNum", 0), c.advertsAfter);
  }
}

// Once the run has been won (or is already restarting), neither a fall nor a kill counts a death.
TEST(PlayerCollisionTest, NoDeathIsCountedOnceTheRunHasEnded) {
  for (const char* how : {"fall after win", "kill after win", "fall after restart"}) {
    SCOPED_TRACE(how);
    TestWorld w;
    w.prefs().SetInt("AdvDeathNum", 2);
    ScriptedInput& input = InstallScriptedInput(w.engine());
    TestLevel l = TestLevel::Build(w.NewScene("Normal5"), {.playerGravity = false});
    // The run has to be started first, since winning or restarting is tested on a run in progress.
    input.PressKey("j");
    w.StepSeconds(0.6f);
    ASSERT_TRUE(l.gm->IsGameStarted);
    if (std::string(how) == "fall after restart") {
      l.gm->Restart();
    } else {
      l.gm->GameWon();
    }
    if (std::string(how) == "kill after win") {
      l.collision->PlayerDeath();
    } else {
      // A height of -1 is below the -0.5 fall limit, and two frames give the movement time to
      // notice it.
      l.player->transform.SetPosition(Vector3(0, -1, 0));
      w.Step(2);
      ASSERT_FALSE(l.movement->Enabled());
    }
    EXPECT_FALSE(w.prefs().HasKey("TotalDeathNum"));
    EXPECT_FALSE(w.prefs().HasKey("NormalDeathNum"));
    // AdvDeathNum was seeded with 2, so here an unchanged value is the proof, not a missing key.
    EXPECT_EQ(w.prefs().GetInt("AdvDeathNum", 0), 2);
  }
}

}  // namespace
