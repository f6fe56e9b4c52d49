// The alternate managers and test controllers: where the reduced game manager differs from the
// main one (side by side in one level), the J-started pair of manager and velocity body.
#include <gtest/gtest.h>

#include "core/game_manager_ver2.h"
#include "core/game_managrer_new.h"
#include "core/level_fixture.h"
#include "core/player_movement_new.h"
#include "core/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "support/scripted_input.h"

namespace {

// A level with the main game manager on its hub and the reduced one beside it.
struct TwoManagers {
  // The level is built and active before the reduced manager is added, so its creation can find
  // the player and the hub's components. It shares the white image and the panel with the main
  // manager, which lets one set of checks serve both.
  TwoManagers() : l(TestLevel::Build(w.NewScene("Normal3"), {.playerGravity = false})) {
    SceneObject* o = w.scene().CreateObject("GameManagerNew");
    reduced = o->AddComponent<GameManagrer_new>();
    reduced->WhiteImage = l.whiteImage;
    reduced->panel = l.panel;
    w.Step();
  }
  // The test on s->clip matters: without it, a source with no clip would equal a missing win clip
  // and count as playing the win sound.
  bool WinSoundPlaying() const {
    AudioSource* s = l.audio->music.Get();
    return s && s->IsPlaying() && s->clip && s->clip == l.audio->win;
  }
  TestWorld w;
  TestLevel l;
  GameManagrer_new* reduced = nullptr;
};

TEST(AlternateManagersTest, TheReducedManagerWinsWithoutTimeScaleTutorialKeyOrSound) {
  // A fresh pair for each manager keeps the first win's stored progress and open panel from
  // satisfying the second round's checks.
  for (bool useReduced : {false, true}) {
    SCOPED_TRACE(useReduced ? "GameManagrer_new" : "GameManagrer");
    TwoManagers m;
    EXPECT_EQ(m.reduced->LevelName, "Normal3Percent");
    // Any value other than 1 would do: it makes the main manager's reset to 1 distinguishable from
    // the reduced manager leaving the scale alone.
    Time::SetTimeScale(1.3f);
    if (useReduced) m.reduced->GameWon();
    else m.l.gm->GameWon();
    EXPECT_EQ(PrefKeys::Progress("Normal3").Get(0), 100);
    EXPECT_TRUE(m.l.panel->ActiveSelf());
    EXPECT_TRUE(m.w.log().Contains(LogLevel::Info, "Game Won"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), useReduced ? 1.3f : 1.0f);
    EXPECT_EQ(PrefKeys::TutorialEnabled("Normal3").Has(), !useReduced);
    EXPECT_EQ(m.WinSoundPlaying(), !useReduced);
    // The time scale is set through a static call and not through the world, so it is put back
    // before the next round.
    Time::SetTimeScale(1);
  }
}

TEST(AlternateManagersTest, TheReducedManagerStoresTheProgressWithoutClamping) {
  struct Case {
    bool reduced;
    float percentage;
    int stored;
  } cases[] = {{false, 104, 100}, {true, 104, 104}, {true, 80, 90}, {true, 95.7f, 95}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.reduced ? "GameManagrer_new" : "GameManagrer") + " at " + std::to_string(k.percentage));
    TwoManagers m;
    PrefKeys::Progress("Normal3").Set(90);
    // No frame may run between this line and Restart, because the HUD works the percentage out
    // from the player's position as frames pass and would overwrite the value.
    m.l.hud->percentage = k.percentage;
    Time::SetTimeScale(1.3f);
    if (k.reduced) m.reduced->Restart();
    else m.l.gm->Restart();
    EXPECT_EQ(PrefKeys::Progress("Normal3").Get(0), k.stored);
    EXPECT_TRUE(m.l.camera->playerDead);
    EXPECT_TRUE(m.l.whiteImage->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), k.reduced ? 1.3f : 1.0f);
    Time::SetTimeScale(1);
    if (k.reduced) {
      EXPECT_TRUE(m.reduced->IsInvoking("RestartGame"));
      // The log count below stays at 1 because the first call has already marked the level as
      // ended.
      m.reduced->Restart();  // a second death changes nothing
      EXPECT_EQ(m.w.log().Count("WhiteFadeIn!"), 1);
    }
  }
}

TEST(AlternateManagersTest, OnATimedLevelTheReducedManagerMakesFallsRespawnAndContactHarmless) {
  TestWorld w;
  TestLevel l = TestLevel::Build(w.NewScene("Timing3"), {.code = 1, .playerGravity = false});
  l.gm->Initialize();
  // Both flags are set to the opposite of what is expected, so the checks after the step prove
  // that the reduced manager changed them.
  l.collision->Enabled = true;
  l.movement->canRespawn = false;
  auto* reduced = w.scene().CreateObject("GameManagerNew")->AddComponent<GameManagrer_new>();
  w.Step();
  EXPECT_EQ(reduced->player.Get(), l.player);
  EXPECT_FALSE(l.collision->Enabled);
  EXPECT_TRUE(l.movement->canRespawn);
  // Control goes at once and returns on a timer: 0.6 s of frames is enough to pass the 0.5 s
  // delay.
  reduced->DeprivePlayerControl(0.5f);
  EXPECT_FALSE(l.movement->Enabled());
  w.StepSeconds(0.6f);
  EXPECT_TRUE(l.movement->Enabled());
}

// The velocity body held by GameManager_Ver2 until J, then driven each physics step; frames of
// one physics step each.
struct VelocityBody {
  // The root stays inactive after construction, so a test can script input before the manager and
  // the body wake in Start().
  VelocityBody() : w({}, 0.02f), input(InstallScriptedInput(w.engine())) {
    Scene& s = w.NewScene("Trial");
    root = s.CreateObject("Root");
    root->SetActive(false);
    body = s.CreateObject("Player", &root->transform);
    body->SetTag("Player");
    rb = body->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    movement = body->AddComponent<PlayerMovement_New>();
    // The curve is a straight line from 0 to 4 over one unit, so reading it at x gives 4x; the
    // expected side velocities below rest on that.
    movement->SideVelocityCurve = AnimationCurve::Linear(0, 0, 1, 4);
    manager = s.CreateObject("GameManager", &root->transform)->AddComponent<GameManager_Ver2>();
  }
  void Start() {
    root->SetActive(true);
    w.Step();
  }
  TestWorld w;
  ScriptedInput& input;
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  RigidBody* rb = nullptr;
  PlayerMovement_New* movement = nullptr;
  GameManager_Ver2* manager = nullptr;
};

TEST(AlternateManagersTest, TheVelocityBodyWaitsForANewPressOfJ) {
  VelocityBody v;
  // The key is already down for a frame before activation, so the ten frames that follow contain a
  // held key but no new press.
  v.input.PressKey("j");  // held before the scene is there
  v.w.Step();
  v.Start();
  v.w.Step(10);
  EXPECT_FALSE(v.manager->GameStarted);
  EXPECT_FALSE(v.movement->Enabled());
  EXPECT_EQ(v.rb->Velocity(), Vector3::Zero());

  v.input.ReleaseKey("j");
  v.w.Step();
  v.input.PressKey("j");
  v.w.Step();
  EXPECT_TRUE(v.manager->GameStarted);
  EXPECT_TRUE(v.movement->Enabled());
  // The frame that starts the game adds no push yet. This one adds the first, 100 * 0.02 = 2, so a
  // second push would show up as 4.
  v.w.Step();
  EXPECT_NEAR(v.rb->Velocity().z, 100 * 0.02f, 1e-3f) << "a velocity change of ForwardVelocity x the step";
}

// A press in a frame that runs no physics step still starts on the next one.
TEST(AlternateManagersTest, APressInAFrameWithoutAPhysicsStepIsNotLost) {
  VelocityBody v;
  v.Start();
  v.input.Tap("j");
  // Two frames of 0.005 s add up to 0.01 s, short of the 0.02 s physics step, so the press has to
  // be remembered across both until the full frame below runs a step.
  v.w.StepWithDt(0.005f);  // no step this frame
  v.w.StepWithDt(0.005f);
  EXPECT_FALSE(v.manager->GameStarted);
  v.w.Step();
  EXPECT_TRUE(v.manager->GameStarted);
}

TEST(AlternateManagersTest, TheSideVelocityFollowsTheCurveOverHalfTheTimeHeld) {
  VelocityBody v;
  v.Start();
  // Starts the body by hand instead of with J, so the hold time counts from a known frame.
  v.manager->GameStarted = true;
  v.movement->SetEnabled(true);
  v.input.PressKey("a");
  v.w.Step(25);  // 0.5 s held
  EXPECT_NEAR(v.movement->t, 0.5f, 1e-4f);
  float before = v.rb->Velocity().x;
  v.w.Step();
  // With 0.5 s held the curve is read at 0.25 and gives 1, so the step adds -50 * 1 * 0.02 = -1.
  // The hold read here is the one from before this step's own increase.
  EXPECT_NEAR(v.rb->Velocity().x - before, -50 * 1.0f * 0.02f, 1e-4f) << "the curve read at 0.25";

  // Both keys: D wins, the hold grows once a step.
  v.input.PressKey("d");
  // This step takes in the change of keys, so the measurement starts only after it, with both keys
  // already down.
  v.w.Step();
  before = v.rb->Velocity().x;
  const float held = v.movement->t;
  v.w.Step();
  EXPECT_NEAR(v.movement->t - held, 0.02f, 1e-5f);
  // With both keys down the hold grows before D reads it. A held value of 0.54 becomes 0.56, the
  // curve at 0.28 gives 1.12, and the change is 50 * 1.12 * 0.02 = 1.12; reading before the
  // increase would give 1.08, outside the tolerance.
  EXPECT_NEAR(v.rb->Velocity().x - before, 50 * 4 * 0.5f * (held + 0.02f) * 0.02f, 1e-3f);

  v.input.ReleaseKey("a");
  v.input.ReleaseKey("d");
  v.w.Step();
  EXPECT_EQ(v.movement->t, 0) << "released: back to the curve's start";
}

}  // namespace
