// Cannons of the space courses and what they fire: plain and exploding cannon balls, tracing
// missiles, and the exploding star.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "obstacles/exploding_cube_cannon_ball.h"
#include "obstacles/exploding_star.h"
#include "obstacles/normal_cannon_ball.h"
#include "obstacles/space_cannon.h"
#include "obstacles/tracing_missile.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/constant_force.h"
#include "space/space_fixture.h"

namespace {

// A missing template is recorded as a failure and returned as null, because gtest's ASSERT macros
// cannot be used in a function that returns a value. Callers stop on the null themselves.
SceneObject* Copy(Scene& s, const std::string& path, Vector3 pos, Quaternion rot = Quaternion::Identity()) {
  SceneObject* t = s.LoadTemplate(path);
  EXPECT_NE(t, nullptr) << path;
  return t ? Instantiate(t, pos, rot) : nullptr;
}

// Counts the hub's audio sources that hold the named clip, whether or not they still sound, so a
// short effect is still found after it has ended. Sources without a clip add nothing.
int EffectsPlayed(const TestLevel& l, const std::string& clip) {
  int n = 0;
  for (AudioSource* a : l.hub->GetComponents<AudioSource>()) n += a->clip && a->clip->Name() == clip;
  return n;
}

// Objects already marked for destruction are left out, so a removal shows as soon as it is
// requested.
std::vector<SceneObject*> Named(Scene& s, const std::string& name) {
  std::vector<SceneObject*> out;
  s.ForEachObject([&](SceneObject& o) { if (o.Name() == name && !o.IsBeingDestroyed()) out.push_back(&o); }, false);
  return out;
}

// A cannon whose tube and muzzle sit exactly at its own z, firing along +z.
SpaceCannon* BareCannon(Scene& s, float z) {
  SceneObject* c = s.CreateObject("Cannon");
  // Stays inactive until Pointer, CannonTube and Out exist, so that the cannon's creation meets
  // the complete hierarchy.
  c->SetActive(false);
  c->transform.SetPosition({0, 1, z});
  SceneObject* pointer = s.CreateObject("Pointer", &c->transform);
  SceneObject* tube = s.CreateObject("CannonTube", &pointer->transform);
  s.CreateObject("Out", &tube->transform)->transform.SetLocalPosition({0, 0, 1});
  SpaceCannon* cannon = c->AddComponent<SpaceCannon>();
  c->SetActive(true);
  return cannon;
}

TEST(SpaceCannonTest, CountsDownOnlyWhileTheLevelRunsAndThePlayerIsStrictlyInsideItsBand) {
  struct Row {
    float playerZ;
    bool started;
    bool counts;
  };
  // The tube stands at z 100; the band is 10 < |dz| < 2000.
  for (Row r : {Row{90, true, false}, Row{2100, true, false}, Row{89.5f, true, true}, Row{110.5f, true, true},
                Row{2099, true, true}, Row{-1899.5f, true, true}, Row{50, false, false}}) {
    SCOPED_TRACE("player z " + std::to_string(r.playerZ) + (r.started ? "" : ", not started"));
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s, {0, 0.5f, r.playerZ});
    SpaceCannon* cannon = BareCannon(s, 100);
    l.gm->IsGameStarted = r.started;
    // Ten steps of 0.02 s make 0.2 s, enough to bring the timer below PeriodTime but too short for
    // a shot.
    PhysicsSteps(w, 10);
    EXPECT_EQ(cannon->timer < cannon->PeriodTime, r.counts) << cannon->timer;
    EXPECT_EQ(w.log().Count("fire!"), 0);
  }
}

// The shipped cannon fires its ball from the muzzle along the tube, recoils, flashes 7 units ahead
// and sounds; every PeriodTime seconds.
TEST(SpaceCannonTest, TheShippedCannonFiresItsBallAlongTheTubeEveryPeriod) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  TestLevel l = SpaceLevel(s, {10, 0.5f, 0});  // beside the line of fire
  SceneObject* c = Copy(s, "Prefabs/Space/Cannon", {0, 0, 60}, Quaternion::Euler(0, 180, 0));
  ASSERT_NE(c, nullptr);
  SpaceCannon* cannon = c->GetComponent<SpaceCannon>();
  l.gm->GameStart();
  w.StepSeconds(3.05f);
  ASSERT_EQ(w.log().Count("fire!"), 1);
  std::vector<SceneObject*> balls = Named(s, "CannonBall-1(Clone)");
  ASSERT_EQ(balls.size(), 1u);
  RigidBody* rb = balls[0]->GetComponent<RigidBody>();
  const Vector3 v = rb->Velocity();
  // A force acting for one step of 0.02 s changes the velocity by F * 0.02 / m. The sign is
  // negative because the cannon was turned 180° about y.
  EXPECT_NEAR(v.z, -cannon->FireForce * 0.02f / rb->Mass(), 0.5f) << "pushed once, over one step, along -z";
  EXPECT_NEAR(v.x, 0, 1e-3f);
  EXPECT_TRUE(cannon->FireAnim && cannon->FireAnim->IsPlaying());
  std::vector<SceneObject*> flashes = Named(s, "MuzzleFlash(Clone)");
  ASSERT_EQ(flashes.size(), 1u);
  const Vector3 muzzle = cannon->OutTransform->Position();
  EXPECT_LT(Vector3::Distance(flashes[0]->transform.Position(), muzzle + Vector3(0, 0, -7)), 0.3f);
  EXPECT_EQ(EffectsPlayed(l, "SoundEffect/PlayerCollapse"), 1);
  w.StepSeconds(3);
  EXPECT_EQ(w.log().Count("fire!"), 2);
  // The shots fall at about 3 s and 6 s, and the clock now stands at 8.05 s. The first flash is
  // past its 5 s and gone, the second is about 2 s old and remains.
  w.StepSeconds(2);
  EXPECT_EQ(Named(s, "MuzzleFlash(Clone)").size(), 1u) << "each flash goes 5 s after its shot";
}

TEST(SpaceCannonTest, TheFiringSoundFollowsThePeriod) {
  struct Row {
    float period;
    const char* clip;
  };
  // Periods of 1 s and 0.5 s share the short firing sound and 1.5 s takes the other, so a period
  // of exactly 1 belongs to the fast side.
  for (Row r : {Row{1, "SoundEffect/CannonFire2"}, Row{0.5f, "SoundEffect/CannonFire2"},
                Row{1.5f, "SoundEffect/PlayerCollapse"}}) {
    SCOPED_TRACE(r.period);
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s);
    SpaceCannon* cannon = BareCannon(s, 100);
    // The running countdown lives in timer, so it is set together with the period; otherwise the
    // first shot would still follow the old period.
    cannon->PeriodTime = cannon->timer = r.period;
    l.gm->IsGameStarted = true;
    w.StepSeconds(r.period + 0.05f);
    ASSERT_TRUE(cannon->explode);
    EXPECT_EQ(cannon->explode->Name(), r.clip);
    EXPECT_EQ(EffectsPlayed(l, r.clip), 1);
  }
}

// Random periods: whole hundredths from LowestPeriodTime up to but not including PeriodTime, the
// same under the same seed; bounds the wrong way round fall back to PeriodTime.
TEST(SpaceCannonTest, ARandomPeriodIsAWholeHundredthInItsRangeAndRepeatsUnderASeed) {
  // Each call builds a fresh world, which restarts the random sequence and lets two calls be
  // compared draw by draw. Without shots it calls SetTimer n times and returns the periods; with
  // shots it ignores n, plays 40 s of frames, stores the gaps between shots and returns an empty
  // vector.
  auto draws = [](float lowest, float period, int n, std::vector<float>* shots = nullptr) {
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s);
    SpaceCannon* cannon = BareCannon(s, 100);
    cannon->IsRegularTimePeriod = false;
    cannon->LowestPeriodTime = lowest;
    cannon->PeriodTime = period;
    std::vector<float> out;
    w.Step();
    if (shots) {
      // Through the engine: the times between shots.
      cannon->SetTimer();
      l.gm->IsGameStarted = true;
      double last = Time::GameTime();
      for (int f = 0; f < 60 * 40; ++f) {
        // A shot is recognised by the growth of the log's count over one frame, so gaps are
        // measured to the nearest frame.
        const int before = w.log().Count("fire!");
        w.Step();
        if (w.log().Count("fire!") > before) {
          shots->push_back(static_cast<float>(Time::GameTime() - last));
          last = Time::GameTime();
        }
      }
      return out;
    }
    for (int i = 0; i < n; ++i) {
      cannon->SetTimer();
      out.push_back(cannon->timer);
    }
    // Only a lowest bound above the period is reported as an error; equal bounds give PeriodTime
    // silently.
    EXPECT_EQ(w.log().Contains(LogLevel::Error, "The time setting is wrong for the cannon!"), lowest > period);
    return out;
  };
  // 3000 draws over 200 possible values give about 15 each, which makes it very unlikely that one
  // is missed. The result is fixed by the seed in any case.
  const std::vector<float> a = draws(1, 3, 3000);
  std::set<int> hundredths;
  for (float t : a) {
    EXPECT_NEAR(t * 100, std::round(t * 100), 1e-3f) << t;
    hundredths.insert(static_cast<int>(std::lround(t * 100)));
  }
  EXPECT_EQ(*hundredths.begin(), 100);
  EXPECT_EQ(*hundredths.rbegin(), 299);
  EXPECT_EQ(hundredths.size(), 200u) << "every hundredth of [1.00, 2.99] comes up";
  EXPECT_EQ(draws(1, 3, 3000), a) << "the same seed, the same periods";
  for (float t : draws(2, 2, 20)) EXPECT_FLOAT_EQ(t, 2);
  for (float t : draws(3, 2, 20)) EXPECT_FLOAT_EQ(t, 2);

  std::vector<float> shots;
  draws(1, 3, 0, &shots);
  // 40 s divided by gaps of at most about 3 s gives 13 shots, so 12 leaves one to spare.
  ASSERT_GE(shots.size(), 12u);
  for (float gap : shots) {
    // The countdown runs in physics steps: a period of 2.99 s fires on the step at 3.00 s.
    EXPECT_GE(gap, 1.0f - 0.02f);
    EXPECT_LE(gap, 3.0f + 0.02f);
  }
}

// A hand-made exploding ball (no collider, no gravity) with the two children it shows and hides.
ExplodingCubeCannonBall* BareExplodingBall(Scene& s, Vector3 pos, float explodeDistance = 20) {
  SceneObject* b = s.CreateObject("Ball");
  b->SetActive(false);
  b->transform.SetPosition(pos);
  // With no collider the balls of a crowded ring cannot strike one another, so a burst can come
  // only from the distance to the player.
  b->AddComponent<RigidBody>()->SetUseGravity(false);
  s.CreateObject("Explodes", &b->transform)->SetActive(false);
  s.CreateObject("CannonBall", &b->transform);
  auto* e = b->AddComponent<ExplodingCubeCannonBall>();
  e->ExplodeDistance = explodeDistance;
  b->SetActive(true);
  return e;
}

// Each step within ExplodeDistance bursts the ball with probability 1 - d / ExplodeDistance: a
// fixed seed makes the count exact, the tolerance is three standard deviations of 1500 balls.
TEST(ExplodingCubeCannonBallTest, BurstsNearThePlayerWithTheProbabilityOfItsCloseness) {
  struct Row {
    float d;
    double probability;
  };
  // With an ExplodeDistance of 20, a ball at 5 has 1 - 5/20 = 0.75 and one at 15 has 0.25. The
  // edge itself gives 0, and 25 checks that the value does not turn into a burst beyond it.
  for (Row r : {Row{5, 0.75}, Row{15, 0.25}, Row{20, 0}, Row{25, 0}}) {
    SCOPED_TRACE("distance " + std::to_string(r.d));
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s);
    const Vector3 player = l.player->transform.Position();
    std::vector<ExplodingCubeCannonBall*> balls;
    const int n = r.probability > 0 ? 1500 : 100;
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / n;
      // The balls form a ring around the player, all at the same distance, so each is one trial of
      // the same probability.
      balls.push_back(BareExplodingBall(s, player + Vector3(std::cos(a), 0, std::sin(a)) * r.d));
    }
    // Exactly one step, because every further step draws again: at 0.25, two steps would already
    // burst 1 - 0.75² = 0.44 of the balls.
    PhysicsSteps(w, 1);
    int burst = 0;
    for (auto* b : balls) burst += b->Explodes->ActiveSelf();
    // 0.25 is the largest value p(1 - p) can take, so the bound holds for every row. For 1500
    // balls it comes to about 0.039.
    EXPECT_NEAR(static_cast<double>(burst) / n, r.probability, 3 * std::sqrt(0.25 / n) + 1e-9);
    // With 100 balls the tolerance above is 0.15, too wide to prove that none burst, so here each
    // ball is checked over 100 more steps.
    if (r.probability == 0) {
      PhysicsSteps(w, 100);
      for (auto* b : balls) EXPECT_FALSE(b->Explodes->ActiveSelf());
    }
  }
}

// Striking a kinematic body bursts the shipped ball once it is 0.1 s old; other bodies, static
// colliders and an unarmed strike do not.
TEST(ExplodingCubeCannonBallTest, BurstsOnStrikingAKinematicBodyOnlyOnceArmed) {
  enum class Other { Kinematic, Dynamic, Static };
  struct Row {
    Other other;
    float gap;  // between the ball's and the box's faces
    bool bursts;
  };
  for (Row r : {Row{Other::Kinematic, 2.5f, true}, Row{Other::Kinematic, -0.05f, false},
                Row{Other::Dynamic, 2.5f, false}, Row{Other::Static, 2.5f, false}}) {
    SCOPED_TRACE("other " + std::to_string(static_cast<int>(r.other)) + " gap " + std::to_string(r.gap));
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    // The player is kept 500 units away so that its closeness cannot burst the ball and only the
    // strike is tested.
    SpaceLevel(s, {0, 0.5f, -500});
    SceneObject* box = s.CreateObject("Box");
    box->transform.SetPosition({0, 5, 0});
    box->AddComponent<BoxCollider>();
    if (r.other != Other::Static) {
      auto* rb = box->AddComponent<RigidBody>();
      rb->SetUseGravity(false);
      rb->SetKinematic(r.other == Other::Kinematic);
      rb->SetMass(1000);
    }
    // The box's near face is at z -0.5 and the ball's half unit reaches to -0.5 - gap. A gap of
    // 2.5 at 12 units/s is crossed in about 0.2 s, after the ball is armed at 0.1 s; a gap of
    // -0.05 overlaps from the start and strikes too early.
    SceneObject* ball = Copy(s, "Prefabs/Space/ExplodingCannonBall", {0, 5, -1 - r.gap});
    ASSERT_NE(ball, nullptr);
    auto* e = ball->GetComponent<ExplodingCubeCannonBall>();
    ball->GetComponent<RigidBody>()->SetVelocity({0, 0, r.gap > 0 ? 12.0f : 0.0f});
    w.StepSeconds(0.6f);
    EXPECT_EQ(e->Explodes && e->Explodes->ActiveSelf(), r.bursts);
  }
}

// The burst: the pieces show, the ball hides and stops, and with IsEnableExplosionForce the blast
// pushes the bodies within its radius, kills the player there and shows its effect.
TEST(ExplodingCubeCannonBallTest, TheBlastPushesAndKillsWithinItsRadiusOnlyWhenEnabled) {
  for (bool force : {true, false}) {
    SCOPED_TRACE(force ? "explosion force" : "no explosion force");
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s, {0, 0.5f, 3});
    auto crate = [&](Vector3 p) {
      SceneObject* o = s.CreateObject("Crate");
      o->transform.SetPosition(p);
      o->AddComponent<BoxCollider>();
      auto* rb = o->AddComponent<RigidBody>();
      rb->SetUseGravity(false);
      return rb;
    };
    // The crates stand on either side of the blast radius: the one at 3 must be pushed when the
    // force is on, the one at 9 must stay still in both runs.
    RigidBody* near = crate({3, 0.5f, 0});
    RigidBody* far = crate({9, 0.5f, 0});
    SceneObject* ball = Copy(s, "Prefabs/Space/ExplodingCannonBall", {0, 0.5f, 0});
    auto* e = ball->GetComponent<ExplodingCubeCannonBall>();
    e->IsEnableExplosionForce = force;
    e->clearTime = 1;  // gone before the death's reload
    w.Step(3);  // so close to the player that it bursts at once
    ASSERT_TRUE(e->Explodes->ActiveSelf());
    EXPECT_FALSE(e->CannonBall->ActiveSelf());
    EXPECT_TRUE(ball->GetComponent<RigidBody>()->IsKinematic());
    // The burst alone does not kill: in both runs the ball bursts 3 units from the player, but
    // only the blast force causes the death.
    EXPECT_EQ(l.collision->IsPlayerDead, force);
    EXPECT_EQ(near->Velocity().x > 0.1f, force) << "pushed away from the ball";
    EXPECT_NEAR(far->Velocity().x, 0, 1e-4f);
    EXPECT_EQ(!Named(s, "Burst(Clone)").empty(), force);
    // Three frames have already passed, so this reaches about 0.95 s after creation, just short of
    // clearTime 1, and the next 0.2 s goes past it.
    w.StepSeconds(0.9f);
    EXPECT_FALSE(Named(s, "ExplodingCannonBall(Clone)").empty());
    w.StepSeconds(0.2f);
    EXPECT_TRUE(Named(s, "ExplodingCannonBall(Clone)").empty()) << "removed clearTime after its burst";
  }
}

TEST(NormalCannonBallTest, IsRemovedAfterItsClearTime) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  SpaceLevel(s, {0, 0.5f, -500});
  SceneObject* ball = Copy(s, "Prefabs/Space/CannonBall-1", {0, 5, 0});
  ASSERT_NE(ball, nullptr);
  // Set after the copy is made but before the first frame, so the ball must not fix its removal
  // time while it is being instantiated. The checks at 1.9 s and 2.1 s enclose the 2 s.
  ball->GetComponent<NormalCannonBall>()->clearTime = 2;
  w.StepSeconds(1.9f);
  EXPECT_FALSE(Named(s, "CannonBall-1(Clone)").empty());
  w.StepSeconds(0.2f);
  EXPECT_TRUE(Named(s, "CannonBall-1(Clone)").empty());
}

// At full velocity the missile turns 120°/s, 2.4° in a step of 0.02 s; slower, proportionally
// less; without velocity not at all.
TEST(TracingMissileTest, TurnsNoFasterThanItsSpeedAllows) {
  struct Row {
    float velocity;
    float degreesPerStep;
  };
  for (Row r : {Row{30, 2.4f}, Row{15, 1.2f}, Row{0, 0}}) {
    SCOPED_TRACE("velocity " + std::to_string(r.velocity));
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    SpaceLevel(s, {0, 0.5f, 100});
    // The missile faces +x while the player lies along +z, 90° away. That is far more than one
    // step can turn, so the angle measured is the turning limit and not the remaining error.
    SceneObject* m = Copy(s, "Prefabs/Space/Missile", {0, 0.5f, 0}, Quaternion::LookRotation({1, 0, 0}));
    ASSERT_NE(m, nullptr);
    auto* missile = m->GetComponent<TracingMissile>();
    missile->AccelerationPeriod = 0;
    missile->CurrentVelocity = r.velocity;
    missile->IsMoving = false;
    m->GetComponent<ConstantForce>()->relativeForce = Vector3::Zero();
    PhysicsSteps(w, 1);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, m->transform.Forward()), r.degreesPerStep, 0.01f);
    // Below its maximum the velocity grows by one step's worth of AcceleratedVeocity; the row at
    // 30 expects no growth at all.
    const float grows = r.velocity < missile->MaximumVelocity ? 0.02f * missile->AcceleratedVeocity : 0;
    EXPECT_NEAR(missile->CurrentVelocity, r.velocity + grows, 1e-4f) << "it stops growing at its maximum";
    if (r.velocity > 0) EXPECT_GT(m->transform.Forward().z, 0) << "towards the player";
  }
}

// Fired at the player from ahead, the shipped missile climbs, turns on the player, and within
// `distance` along z stops steering and coasts on.
TEST(TracingMissileTest, ClimbsThenChasesThenCoastsOnceClose) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  TestLevel l = SpaceLevel(s, {3, 0.5f, 0});
  SceneObject* m = Copy(s, "Prefabs/Space/Missile", {0, 0.5f, 60}, Quaternion::LookRotation({0, 0, -1}));
  ASSERT_NE(m, nullptr);
  auto* missile = m->GetComponent<TracingMissile>();
  m->GetComponent<RigidBody>()->SetVelocity({0, 0, -8});
  w.StepSeconds(0.45f);
  EXPECT_GT(m->transform.Forward().y, 0.01f) << "climbing";
  w.StepSeconds(1.5f);
  const Vector3 towardsPlayer = (l.player->transform.Position() - m->transform.Position()).Normalized();
  EXPECT_LT(Vector3::Angle(m->transform.Forward(), towardsPlayer), 25) << "chasing";
  while (missile->Enabled() && w.scene().PhysicsStepCount() < 2000) w.Step();
  EXPECT_LT(std::fabs(m->transform.Position().z - l.player->transform.Position().z), missile->distance + 1);
  EXPECT_TRUE(w.log().Contains("eplode star!"));
  const Vector3 heading = m->transform.Forward();
  w.StepSeconds(0.3f);
  EXPECT_LT(Vector3::Angle(heading, m->transform.Forward()), 0.01f) << "coasting without steering";
}

// A star fixture: body, constant force and two pieces with bodies of their own.
ExplodingStar* BareExplodingStar(Scene& s, float z, bool control) {
  SceneObject* star = s.CreateObject("Star");
  star->SetActive(false);
  star->transform.SetPosition({0, 3, z});
  star->AddComponent<RigidBody>()->SetUseGravity(false);
  star->AddComponent<ConstantForce>();
  for (float x : {-0.5f, 0.5f}) {
    SceneObject* piece = s.CreateObject("Piece", &star->transform);
    piece->transform.SetLocalPosition({x, 0, 0});
    piece->AddComponent<RigidBody>()->SetUseGravity(false);
  }
  auto* e = star->AddComponent<ExplodingStar>();
  // Must be set before activation, because the star's creation already acts on it: the torque and
  // the kinematic pieces are read before any step has run.
  e->IsControlEnabled = control;
  star->SetActive(true);
  return e;
}

TEST(ExplodingStarTest, SpinsAtRandomAndBurstsOnceWithinItsDistanceUnlessSwitchedOff) {
  struct Row {
    bool control;
    float gap;  // star z - player z
    bool bursts;
  };
  // The player stands at 100 - gap. A gap of exactly 40 does not burst, 39.5 does on either side
  // of the star, and the last row is well within range but switched off.
  for (Row r : {Row{true, 40, false}, Row{true, 39.5f, true}, Row{true, -39.5f, true}, Row{false, 10, false}}) {
    SCOPED_TRACE(std::string(r.control ? "controlled" : "IsControlEnabled off") + " gap " + std::to_string(r.gap));
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s, {0, 0.5f, 100 - r.gap});
    ExplodingStar* star = BareExplodingStar(s, 100, r.control);
    const Vector3 torque = star->GetComponent<ConstantForce>()->torque;
    if (r.control) {
      // Each component is a whole number from -50 to 49, drawn separately.
      for (float c : {torque.x, torque.y, torque.z}) {
        EXPECT_EQ(c, std::floor(c));
        EXPECT_GE(c, -50);
        EXPECT_LT(c, 50);
      }
    } else {
      EXPECT_EQ(torque, Vector3::Zero());
    }
    std::vector<RigidBody*> pieces;
    for (Transform* p : star->transform->Children()) pieces.push_back(p->Owner()->GetComponent<RigidBody>());
    for (RigidBody* p : pieces) EXPECT_EQ(p->IsKinematic(), r.control) << "the pieces ride with the star";
    w.StepSeconds(0.5f);
    // A star with control off is disabled as well, so this alone does not prove a burst; the sound
    // and the log line do.
    EXPECT_EQ(!star->Enabled(), r.control ? r.bursts : true);
    for (RigidBody* p : pieces) EXPECT_EQ(p->IsKinematic(), r.control && !r.bursts);
    EXPECT_EQ(EffectsPlayed(l, "SoundEffect/PlayerCollapse"), r.bursts ? 1 : 0);
    // The player stays within range for another second, so a star that could burst again would log
    // a second line.
    w.StepSeconds(1);
    EXPECT_EQ(w.log().Count("eplode star!"), r.bursts ? 1 : 0) << "it bursts once";
  }
}

// The shipped star's crystals ride with its spin, then fly apart at the burst.
TEST(ExplodingStarTest, TheShippedStarsCrystalsFlyApartAtTheBurst) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  TestLevel l = SpaceLevel(s, {0, 0.5f, 0});
  SceneObject* star = Copy(s, "Prefabs/Space/ExplodingStar", {0, 4, 80});
  ASSERT_NE(star, nullptr);
  w.StepSeconds(1);
  std::vector<Transform*> pieces;
  for (Transform* c : star->transform.Children())
    if (c->Owner()->GetComponent<RigidBody>()) pieces.push_back(c);
  ASSERT_EQ(pieces.size(), 8u);
  // The mean distance of the pieces from the star's centre does not change as the star spins or
  // drifts, so growth means that the pieces have left it.
  auto spread = [&] {
    float sum = 0;
    for (Transform* p : pieces) sum += Vector3::Distance(p->Position(), star->transform.Position());
    return sum / pieces.size();
  };
  const float whole = spread();
  // This brings the player from 80 units to 30, inside the burst distance. The spread of the whole
  // star was measured while it was still out of range.
  l.player->transform.SetPosition({0, 0.5f, 50});
  w.StepSeconds(2);
  EXPECT_FALSE(star->GetComponent<ExplodingStar>()->Enabled());
  EXPECT_GT(spread(), whole + 0.5f);
}

}  // namespace
