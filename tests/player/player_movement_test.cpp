#include <gtest/gtest.h>

#include "core/level_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_movement_pc_keyboard.h"
#include "support/scripted_input.h"

namespace {

// Starts the level through the player body (J after the countdown).
void StartLevel(TestWorld& w, ScriptedInput& input, TestLevel& l) {
  input.PressKey("j");
  w.StepSeconds(0.6f);
  input.ReleaseKey("j");
  ASSERT_TRUE(l.gm->IsGameStarted);
}

TEST(PlayerMovementTest, TimedCodeOneFallRespawnsInsteadOfRestarting) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  TestLevel l = TestLevel::Build(w.NewScene("Timing1"), {.code = 1, .playerPosition = {0, 0, 0}});
  EXPECT_FALSE(l.collision->Enabled);
  EXPECT_TRUE(l.movement->canRespawn);
  StartLevel(w, input, l);
  // No ground: the body falls through y = -0.5 at once and respawns 1 s later.
  w.StepSeconds(0.5f);
  EXPECT_TRUE(l.movement->respawned);
  w.StepSeconds(0.7f);
  EXPECT_FALSE(l.movement->respawned);
  EXPECT_FALSE(l.box->Enabled());
  EXPECT_EQ(l.rb->Constraints(), RigidbodyConstraints::FreezePositionY);
  EXPECT_NEAR(l.player->transform.Position().y, 0, 0.05f);
  w.StepSeconds(1.0f);
  EXPECT_TRUE(l.box->Enabled());
  EXPECT_EQ(l.rb->Constraints(), RigidbodyConstraints::None);
  EXPECT_FALSE(l.gm->GameHasEnded);
  EXPECT_FALSE(w.log().Contains("WhiteFadeIn!"));
  EXPECT_FALSE(w.prefs().HasKey("TotalDeathNum"));
}

// A timed course of code 1 with a drawn player body, started; the body falls at once (no ground).
struct DrawnRespawnLevel {
  explicit DrawnRespawnLevel(int fps) : w({}, 1.0f / static_cast<float>(fps)) {
    ScriptedInput& input = InstallScriptedInput(w.engine());
    l = TestLevel::Build(w.NewScene("Timing1"), {.code = 1, .playerPosition = {0, 0, 0}});
    renderer = l.player->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    StartLevel(w, input, l);
  }
  TestWorld w;
  TestLevel l;
  MeshRenderer* renderer = nullptr;
  std::shared_ptr<Material> material = std::make_shared<Material>(nullptr);
};

// However the frames fall against the blink's 0.1 s and 0.15 s halves, the body is drawn again
// once the respawn phase is over, and when the body is deactivated mid-blink.
TEST(PlayerMovementTest, RespawnBlinkingEndsWithTheBodyDrawn) {
  for (int fps : {16, 17, 20, 22, 23, 24, 27, 34, 60}) {
    SCOPED_TRACE(std::to_string(fps) + " frames per second");
    DrawnRespawnLevel d(fps);
    d.w.StepSeconds(1.5f);  // fallen, respawned and blinking
    ASSERT_FALSE(d.l.box->Enabled());
    d.w.StepSeconds(1.5f);
    ASSERT_TRUE(d.l.box->Enabled());
    EXPECT_EQ(d.renderer->SharedMaterial(), d.material);
  }
  DrawnRespawnLevel d(20);
  d.w.StepSeconds(1.5f);
  while (d.renderer->SharedMaterial() != nullptr) d.w.Step(1);
  d.l.player->SetActive(false);
  EXPECT_EQ(d.renderer->SharedMaterial(), d.material);
}

struct FallCase {
  int chapter;
  float y;
  bool ends;
};

TEST(PlayerMovementTest, HeightLimitsEndTheRun) {
  const FallCase cases[] = {{2, -0.5f, true}, {2, -0.49f, false}, {1, 4, true}, {2, 4, false}};
  for (const FallCase& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " y " + std::to_string(c.y));
    TestWorld w;
    ScriptedInput& input = InstallScriptedInput(w.engine());
    TestLevel l = TestLevel::Build(w.NewScene("Normal5"), {.chapter = c.chapter, .playerGravity = false});
    StartLevel(w, input, l);
    l.player->transform.SetPosition(Vector3(0, c.y, 0));
    w.Step(2);
    EXPECT_EQ(l.gm->GameHasEnded, c.ends);
    EXPECT_EQ(!l.movement->Enabled(), c.ends);
    EXPECT_EQ(!l.hud->Enabled(), c.ends);
    EXPECT_EQ(w.prefs().GetInt("TotalDeathNum", 0), c.ends ? 1 : 0);
  }
}

TEST(PlayerMovementTest, ForwardThrustBoostedOnEasyAndReversed) {
  struct Case {
    float raw;
    bool reversed;
    float sign;
    float factor;
  } cases[] = {{0, false, 1, 1.5f}, {1, false, 1, 1}, {1, true, -1, 1}};
  for (const Case& c : cases) {
    TestWorld w;
    w.prefs().SetFloat("Difficulty_Rawdata", c.raw);
    w.prefs().SetFloat("Difficulty", 1);
    ScriptedInput& input = InstallScriptedInput(w.engine());
    Scene& s = w.NewScene("Normal5");
    TestLevel l = TestLevel::Build(s, {.withSteering = false});
    l.movement->reversed = c.reversed;
    l.movement->falloutThreshold = 1e6f;  // no ground: keep the run going
    StartLevel(w, input, l);
    l.rb->SetUseGravity(false);
    const float z0 = l.rb->Velocity().z;
    input.PressKey("w");
    w.StepSeconds(0.5f);
    // forwardForce × step time × mass in force mode: 1000 × 0.02 per second, × factor.
    EXPECT_NEAR((l.rb->Velocity().z - z0) / 10.0f, c.sign * c.factor, 0.1f) << l.rb->Velocity().z - z0;
  }
}

struct ModeCase {
  const char* stored;
  bool phone;
  const char* controller;  // the type added, or nullptr
  bool error;
};

TEST(PlayerMovementSuperTest, StoredControlModeChoosesTheController) {
  const ModeCase cases[] = {{nullptr, false, "PlayerMovementPCKeyboard", false},
                            {"PC_Keyboard", false, "PlayerMovementPCKeyboard", false},
                            {"Mobile_Keyboard", false, nullptr, false},
                            {"Mobile_Touch", false, "PlayerMovementMobileTouch", false},
                            {"Mobile_Gyro", false, "PlayerMovementMobileGyro", false},
                            {nullptr, true, "PlayerMovementMobileTouch", false},  // a phone without gyroscope
                            {"Joystick", false, nullptr, true}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    TestWorld w;
    if (c.stored) w.prefs().SetString("MovementType", c.stored);
    TestLevel l = TestLevel::Build(w.NewScene("Normal5"), {.playerGravity = false});
    l.hub->GetComponent<DeviceManager>()->IsPhone = c.phone;
    w.Step(2);
    const std::vector<PlayerMovementSuper*> controllers = l.player->GetComponents<PlayerMovementSuper>();
    ASSERT_EQ(controllers.size(), c.controller ? 2u : 1u);
    if (c.controller) EXPECT_EQ(controllers[1]->TypeName(), c.controller);
    EXPECT_FALSE(controllers[0]->Enabled());
    EXPECT_EQ(w.log().Contains(LogLevel::Error, "Unknown movement mode !"), c.error);
  }
}

TEST(PlayerMovementPCKeyboardTest, SteeringForcesAndLimits) {
  TestWorld w;
  w.prefs().SetFloat("Sensitivity", 2);
  w.prefs().SetFloat("Difficulty", 1.3f);
  ScriptedInput& input = InstallScriptedInput(w.engine());
  TestLevel l = TestLevel::Build(w.NewScene("Timing2"), {.code = 1});
  l.movement->falloutThreshold = 1e6f;  // no ground: keep the run going
  StartLevel(w, input, l);
  l.rb->SetUseGravity(false);
  auto* keys = l.player->GetComponent<PlayerMovementPCKeyboard>();
  ASSERT_NE(keys, nullptr);
  EXPECT_FLOAT_EQ(keys->AcceleratingForce, 5000);
  EXPECT_FLOAT_EQ(keys->ConvertToForceIndex(1300), 2000);

  const float x0 = l.rb->Velocity().x;
  input.PressKey("a");
  w.StepSeconds(0.5f);
  const float left = l.rb->Velocity().x - x0;
  EXPECT_LT(left, -10);
  input.PressKey("d");
  const float x1 = l.rb->Velocity().x;
  w.StepSeconds(0.5f);
  EXPECT_NEAR(l.rb->Velocity().x, x1, 3);  // both held cancel (one frame of input lag)
  input.ReleaseKey("a");
  input.ReleaseKey("d");

  // The forward speed is clamped at the end of the pass; the sideways speed is not.
  l.rb->SetVelocity(Vector3(150, 0, 150));
  w.Step(1);
  EXPECT_LE(l.rb->Velocity().z, 100.0f);
  EXPECT_GT(l.rb->Velocity().x, 140);

  // One press of "w" on a timed course: one burst; holding adds nothing more.
  l.rb->SetVelocity(Vector3(0, 0, 0));
  input.PressKey("w");
  w.Step(2);
  const float burst = l.rb->Velocity().z;
  w.StepSeconds(0.5f);
  EXPECT_GT(burst, 0.5f);
  // Only the body's own thrust (20 per second) is added while "w" stays held.
  EXPECT_NEAR(l.rb->Velocity().z - burst, 10, 2);
}

// A stored difficulty of 0 or below would turn or blow up every steering force:
// the divisor is 1 then, with a warning.
TEST(PlayerMovementSuperTest, UnusableStoredDifficultyDividesByOne) {
  for (float stored : {-1.3f, 0.0f}) {
    SCOPED_TRACE(stored);
    TestWorld w;
    w.prefs().SetFloat("Difficulty", stored);
    TestLevel l = TestLevel::Build(w.NewScene("Normal5"), {.playerGravity = false});
    w.Step(2);
    auto* keys = l.player->GetComponent<PlayerMovementPCKeyboard>();
    ASSERT_NE(keys, nullptr);
    EXPECT_FLOAT_EQ(keys->ConvertToForceIndex(5000), 5000);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "is not a positive number; using 1"));
  }
}

}  // namespace
