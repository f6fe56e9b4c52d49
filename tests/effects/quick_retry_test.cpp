// A death on a shipped course gives the next try within 1.2 s; the restart key restarts at once
// without a death or a record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "hud/game_ui.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_store.h"
#include "player/player_collision.h"
#include "player/player_movement.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

constexpr int kMostFrames = 72;  // 1.2 s at the fixed 1/60 s frame

// Runs frames until `done` holds or `limit` frames have passed; the frames run.
template <typename Done>
int StepUntil(TestWorld& w, Done done, int limit) {
  int frames = 0;
  while (!done() && frames < limit) {
    w.Step();
    ++frames;
  }
  return frames;
}

float SideSpeed() {
  PlayerMovement* m = FindObjectOfType<PlayerMovement>();
  RigidBody* rb = m ? m->GetComponent<RigidBody>() : nullptr;
  return rb ? rb->Velocity().x : 0;
}

// Starts the course with J held and lets the cube run a second.
PlayerMovement* StartRun(TestWorld& w, ScriptedInput& input, const char* scene) {
  if (!w.Load(scene)) return nullptr;
  input.PressKey("j");
  w.StepSeconds(1.5f);
  PlayerMovement* m = FindObjectOfType<PlayerMovement>();
  if (!m || !m->GameStarted) ADD_FAILURE() << scene << " never started";
  return m;
}

TEST(QuickRetryTest, FromAContactDeathToSteeringTheNextTryTakesAtMostOnePointTwoSeconds) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  ASSERT_NE(StartRun(w, input, "Practice1"), nullptr);
  PlayerCollision* collision = FindObjectOfType<PlayerCollision>();
  ASSERT_NE(collision, nullptr);
  const int loads = w.log().Count("We are now playing level Practice1Percent");

  // The kill, then J and the right key held, as a player hurrying back would.
  collision->PlayerDeath();
  input.PressKey("d");
  const int frames = StepUntil(
      w,
      [&] { return w.log().Count("We are now playing level Practice1Percent") > loads && SideSpeed() > 0.01f; },
      kMostFrames + 60);
  EXPECT_GT(w.log().Count("We are now playing level Practice1Percent"), loads) << "the level never reloaded";
  EXPECT_LE(frames, kMostFrames) << "frames from the kill to the body answering the steering key";
  EXPECT_GE(frames, 30) << "the reload and the start still take their time";
}

TEST(QuickRetryTest, AFallOnATimedCourseRespawnsUnderControlWithinOnePointTwoSeconds) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  PlayerMovement* movement = StartRun(w, input, "Practice2");
  ASSERT_NE(movement, nullptr);
  ASSERT_TRUE(movement->canRespawn);
  const Vector3 start = movement->last_pos;

  // Off the course: the next physics step sees the fall.
  movement->transform->SetPosition({start.x, -(movement->falloutThreshold + 1), start.z + 20});
  input.PressKey("d");
  const int fallSeen = StepUntil(w, [&] { return movement->respawned; }, 10);
  ASSERT_TRUE(movement->respawned);
  const int frames = StepUntil(
      w,
      [&] {
        const Vector3 p = movement->transform->Position();
        return std::abs(p.z - start.z) < 0.5f && SideSpeed() > 0.01f;
      },
      kMostFrames + 60);
  EXPECT_LE(frames + fallSeen, kMostFrames) << "frames from the fall to steering at the start again";
  EXPECT_EQ(w.prefs().GetInt("TotalDeathNum", 0), 0) << "a respawn is not a death";
}

// The restart key and the pad's Back button restart at once: no death, no progress, no fade.
TEST(QuickRetryTest, TheRestartKeyAndThePadsBackButtonReloadAtOnceWithoutADeathOrARecord) {
  struct Case {
    const char* name;
    const char* press;  // a timeline line for the next frame
  } cases[] = {{"Backspace", "0 key_down backspace"}, {"the pad's Back", "0 pad_button_down back"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    ScriptedInput& input = InstallScriptedInput(w.engine());
    ASSERT_TRUE(input.Play("0 pad_added"));
    ASSERT_NE(StartRun(w, input, "Practice1"), nullptr);
    GameUI* hud = FindObjectOfType<GameUI>();
    ASSERT_NE(hud, nullptr);
    ASSERT_GT(hud->percentage, 1) << "the cube is under way";

    ASSERT_TRUE(input.Play(c.press));
    w.Step(2);
    EXPECT_EQ(w.log().Count("We are now playing level Practice1Percent"), 2) << w.log().Dump();
    EXPECT_EQ(w.log().Count("WhiteFadeIn!"), 0);
    EXPECT_EQ(w.prefs().GetInt("TotalDeathNum", 0), 0);
    EXPECT_EQ(w.prefs().GetInt("Practice1Percent", 0), 0);
    GameManagrer* fresh = FindObjectOfType<GameManagrer>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsGameStarted) << "a fresh run, waiting for its start";
  }
}
}  // namespace
