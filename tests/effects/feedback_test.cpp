// The effects of speed and feedback on shipped courses, each seen with the reduce-motion switch off
// and held still with it on; the death freeze leaves the game's time alone.
#include <gtest/gtest.h>

#include <string>

#include "core/pref_keys.h"
#include "effects/death_feedback.h"
#include "effects/fov_kick.h"
#include "effects/speed_trail.h"
#include "effects/wall_dust.h"
#include "hud/game_ui.h"
#include "hud/panel_slide_in.h"
#include "platform/camera_shake/camera_shaker.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "player/player_collision.h"
#include "player/player_movement.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Loads a shipped course with the switch already set, holds J and runs it for a second and a half,
// so each test begins with the cube under way. The world must stay declared before the input,
// because members are built in declaration order and the input is installed into the world's
// engine. A constructor cannot use ASSERT, so the result of the load is kept in a field that each
// test checks first.
struct Course {
  explicit Course(const char* scene, bool reduceMotion) : input(InstallScriptedInput(w.engine())) {
    // The preference is written before the load, so that whatever reads it while the scene starts
    // already sees it.
    if (reduceMotion) PrefKeys::ReduceMotion.Set(1);
    loaded = w.Load(scene);
    input.PressKey("j");
    w.StepSeconds(1.5f);
  }
  TestWorld w;
  ScriptedInput& input;
  bool loaded = false;
};

int Particles(SceneObject& root) {
  int n = 0;
  for (ParticleSystem* ps : root.GetComponentsInChildren<ParticleSystem>()) n += ps->ParticleCount();
  return n;
}

// The parameter is the state of the switch: true means motion is reduced. Each TEST_P below
// therefore runs twice, with the suffix Off or On in its name.
class ReduceMotion : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Switch, ReduceMotion, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("On") : std::string("Off"); });

TEST_P(ReduceMotion, ADeathHoldsThePictureAndShakesTheCameraButNeverTheGameTime) {
  const bool reduced = GetParam();
  Course c("Practice1", reduced);
  ASSERT_TRUE(c.loaded);
  DeathFeedback* feedback = FindObjectOfType<DeathFeedback>(true);
  ASSERT_NE(feedback, nullptr);
  ASSERT_TRUE(feedback->gameObject->ActiveInHierarchy()) << "on the camera in use";
  CameraShaker* shaker = feedback->GetComponent<CameraShaker>();
  ASSERT_NE(shaker, nullptr);
  EXPECT_FALSE(feedback->Enabled()) << "no image effect while nothing is held";

  FindObjectOfType<PlayerCollision>()->PlayerDeath();
  int held = 0;
  for (int i = 0; i < 20; ++i) {
    // The clock is read anew before each frame, so a freeze made by stopping or scaling time would
    // fail at the very frame where it happened.
    const double before = Time::GameTime();
    c.w.Step();
    // The bool adds 0 or 1, so this counts the frames on which the picture was held.
    held += feedback->Holding();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "frame " << i;
    EXPECT_GT(Time::GameTime(), before) << "game time goes on under the held picture, frame " << i;
    // Looked at on the second frame after the death, while the shake is still running. One death
    // starts one shake, or none with reduced motion.
    if (i == 1) {
      EXPECT_EQ(shaker->ActiveShakeCount(), reduced ? 0 : 1);
    }
  }
  if (reduced) {
    EXPECT_EQ(held, 0);
  } else {
    // A tenth of a second is 6 frames at 60 a second; the bounds of 4 and 7 leave room for where
    // the hold starts and ends within a frame.
    EXPECT_GE(held, 4) << "about a tenth of a second at 60 frames a second";
    EXPECT_LE(held, 7);
  }
  // Twenty frames are a third of a second, well past the hold, so the image effect must have
  // switched itself off again.
  EXPECT_FALSE(feedback->Holding());
  EXPECT_FALSE(feedback->Enabled());
}

TEST_P(ReduceMotion, AWinBurstsConfettiBeforeTheCameraAndSlidesThePanelIn) {
  const bool reduced = GetParam();
  Course c("Practice1", reduced);
  ASSERT_TRUE(c.loaded);
  GameUI* hud = FindObjectOfType<GameUI>();
  ASSERT_NE(hud, nullptr);
  // Put the cube just short of the end line: it runs over it.
  Transform* player = FindObjectOfType<PlayerMovement>()->transform;
  const Vector3 p = player->Position();
  // Only z changes. Keeping x and y leaves the cube on its line and at its height, so its own
  // speed carries it across the end line.
  player->SetPosition({p.x, p.y, hud->EndLine->Position().z - 1.5f});
  // Stops on the frame the win is logged, because the panel's slide is measured only a moment
  // later. The limit of 60 frames keeps a missed finish from looping forever, and the assertion
  // after the loop reports it.
  for (int i = 0; i < 60 && !c.w.log().Contains("Game Won"); ++i) c.w.Step();
  ASSERT_TRUE(c.w.log().Contains("Game Won"));
  c.w.Step(2);

  SceneObject* confetti = SceneObject::Find("FinishConfetti(Clone)");
  if (reduced) {
    EXPECT_EQ(confetti, nullptr);
  } else {
    ASSERT_NE(confetti, nullptr);
    EXPECT_GT(Particles(*confetti), 100);
    const Transform& cam = Camera::Main()->gameObject->transform;
    const Vector3 toConfetti = confetti->transform.Position() - cam.Position();
    // A dot product of unit vectors above 0.9 means the confetti is within about 26 degrees of the
    // view direction.
    EXPECT_GT(Vector3::Dot(toConfetti.Normalized(), cam.Forward()), 0.9f) << "in front of the camera";
  }

  SceneObject* panel = SceneObject::Find("LevelCompletePanel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->ActiveSelf());
  auto* rect = panel->GetComponent<RectTransform>();
  // Has to be read now, two frames after the win, while the slide is under way; half a second
  // later both variants rest at 0.
  const float start = rect->anchoredPosition.y;
  if (reduced) {
    EXPECT_FLOAT_EQ(start, 0) << "shown in place";
  } else {
    EXPECT_LT(start, -300) << "still coming up from below";
  }
  c.w.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0) << "at rest";
}

TEST_P(ReduceMotion, AForwardBurstKicksTheFieldOfViewAndItSettlesBack) {
  const bool reduced = GetParam();
  Course c("Practice2", reduced);
  ASSERT_TRUE(c.loaded);
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetComponent<FovKick>(), nullptr);
  // Taken before the tap, so it is the undisturbed field of view that the kick is measured from
  // and must return to.
  const float rest = camera->fieldOfView;
  c.input.Tap("w");
  float widest = rest;
  for (int i = 0; i < 10; ++i) {
    c.w.Step();
    // Keeps the largest value of the ten frames, so the test need not know on which frame the kick
    // peaks. It starts at the rest value, so with reduced motion it must still equal it.
    widest = std::max(widest, camera->fieldOfView);
  }
  if (reduced) {
    EXPECT_FLOAT_EQ(widest, rest);
  } else {
    EXPECT_GT(widest, rest + 3);
  }
  c.w.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, rest);
}

TEST_P(ReduceMotion, TheRunningCubeLeavesATrail) {
  const bool reduced = GetParam();
  Course c("Practice1", reduced);
  ASSERT_TRUE(c.loaded);
  SpeedTrail* trail = FindObjectOfType<SpeedTrail>();
  ASSERT_NE(trail, nullptr);
  // Covers both variants in one check: there are particles exactly when motion is not reduced.
  EXPECT_EQ(Particles(*trail->gameObject) > 0, !reduced);
}

// A cube sliding along a wall beside it throws up dust there; one running free beside no wall does not.
TEST_P(ReduceMotion, ACubeScrapingAWallRaisesDust) {
  const bool reduced = GetParam();
  TestWorld w;
  if (reduced) PrefKeys::ReduceMotion.Set(1);
  Scene& s = w.NewScene("Normal5");
  SceneObject* floor = s.CreateObject("Floor");
  floor->SetTag("Ground");
  floor->transform.SetPosition({0, -0.5f, 20});
  // The floor is centred at y = -0.5 and 1 high, so its top is at 0. In z it reaches from -10 to
  // 50, far more than the cubes travel.
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 60});
  SceneObject* wall = s.CreateObject("Wall");
  wall->transform.SetPosition({-1.5f, 1, 20});
  // Centred at x = -1.5 and 1 wide, the wall has its near face at x = -1, which is where the dust
  // is expected at the end.
  wall->AddComponent<BoxCollider>()->SetSize({1, 2, 60});
  SceneObject* dustObj = s.CreateObject("WallDust");
  auto* dust = dustObj->AddComponent<ParticleSystem>();
  // With no start on awake and no emission rate the system makes nothing by itself, so the
  // particles counted below come from the WallDust components.
  dust->playOnAwake = false;
  dust->emissionRate = 0;
  // Longer than the half second simulated, so no particle dies before the final count.
  dust->startLifetime = 2;
  dust->randomSeed = 1;

  // Builds a cube moving forward at 10 with a WallDust that feeds the shared dust system. The sign
  // of x picks the case: a cube left of the centre is also pushed at -2 towards the wall, one to
  // the right gets no sideways speed.
  auto make = [&](const char* name, float x) {
    SceneObject* cube = s.CreateObject(name);
    cube->transform.SetPosition({x, 0.55f, 0});
    cube->AddComponent<BoxCollider>();
    auto* rb = cube->AddComponent<RigidBody>();
    rb->SetVelocity({x < 0 ? -2.0f : 0.0f, 0, 10});
    auto* d = cube->AddComponent<WallDust>();
    d->dust = dust;
    return d;
  };
  WallDust* free = make("Free", 5);
  WallDust* scraping = make("Scraping", -0.4f);
  int scrapingFrames = 0, freeFrames = 0;
  for (int i = 0; i < 30; ++i) {
    w.Step();
    scrapingFrames += scraping->Scraping();
    freeFrames += free->Scraping();
  }
  // The free cube must not count as scraping on any frame, although it slides over the floor;
  // touching the ground is not scraping.
  EXPECT_EQ(freeFrames, 0);
  if (reduced) {
    EXPECT_EQ(scrapingFrames, 0);
    EXPECT_EQ(dust->ParticleCount(), 0);
  } else {
    EXPECT_GT(scrapingFrames, 10);
    EXPECT_GT(dust->ParticleCount(), 20);
    EXPECT_NEAR(dustObj->transform.Position().x, -1, 0.01f) << "at the wall's face";
  }
}
}  // namespace
