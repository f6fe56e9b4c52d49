// Gravity stars and black holes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/sphere_collider.h"
#include "space/black_hole.h"
#include "space/space_fixture.h"
#include "space/star.h"

namespace {

struct StarSetup {
  Vector3 position;
  float mass = 1;
  float size = 2;  // fixed size unless `random`
  bool random = false;
  bool shove = false;
  float enableDistance = 200;
  int maxProcessing = 5;
};

// A star as the courses hold one: sphere collider, body without gravity, the Star.
Star* MakeStar(Scene& s, const StarSetup& setup) {
  SceneObject* o = s.CreateObject("Star");
  o->SetActive(false);
  o->transform.SetPosition(setup.position);
  o->AddComponent<SphereCollider>();
  auto* rb = o->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetMass(setup.mass);
  Star* star = o->AddComponent<Star>();
  star->IsRandomSize = setup.random;
  star->Size = setup.size;
  star->LowestRandomSize = 1;
  star->IsRandomInitialForceTorque = setup.shove;
  star->EnableDistance = setup.enableDistance;
  star->MaxProcessingUnit = setup.maxProcessing;
  o->SetActive(true);
  return star;
}

TEST(StarTest, TakesItsSizeOnItsFirstFrameAndMeasuresItsDensity) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  SpaceLevel(s);
  Star* fixed = MakeStar(s, {.position = {0, 10, 50}, .mass = 6, .size = 30});
  std::vector<Star*> random;
  for (int i = 0; i < 50; ++i) random.push_back(MakeStar(s, {.position = {i * 80.0f, 300, 0}, .size = 5, .random = true}));
  w.Step();
  EXPECT_EQ(fixed->transform->LocalScale(), Vector3(30, 30, 30));
  EXPECT_FLOAT_EQ(fixed->volume, 27000);
  EXPECT_FLOAT_EQ(fixed->density, 6.0f / 27000);
  float lo = 10, hi = 0;
  for (Star* st : random) {
    const Vector3 scale = st->transform->LocalScale();
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.x, scale.z);
    lo = std::min(lo, scale.x);
    hi = std::max(hi, scale.x);
    EXPECT_FLOAT_EQ(st->density, 1 / st->volume) << "a bigger star of the same mass is less dense";
  }
  EXPECT_GE(lo, 1);
  EXPECT_LE(hi, 5);
  EXPECT_GT(hi - lo, 2) << "sizes spread over the range";
}

// Without a size the density is undefined: the star says so and stays out of play.
TEST(StarTest, AStarWithoutASizeIsReportedAndDisabled) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  TestLevel l = SpaceLevel(s);
  Star* flat = MakeStar(s, {.position = {0, 3, 20}, .size = 0});
  Star* other = MakeStar(s, {.position = {0, 3, 30}, .size = 2});
  l.gm->GameStart();
  PhysicsSteps(w, 5);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Star: Star needs a rigid body with a mass above 0 and a size above 0"));
  EXPECT_FALSE(flat->Enabled());
  EXPECT_TRUE(std::isfinite(other->density));
  EXPECT_TRUE(other->Enabled());
}

// Touching stars leave one: the heavier, with both masses, at the size its first-frame density
// gives, (mass / density) to the power 0.333; whichever of the two the engine tells first.
TEST(StarTest, TwoTouchingStarsMergeIntoTheHeavierAtItsOwnDensity) {
  struct Row {
    float firstMass, secondMass;
  };
  for (Row r : {Row{1, 3}, Row{3, 1}, Row{2, 2}}) {
    SCOPED_TRACE(std::to_string(r.firstMass) + " then " + std::to_string(r.secondMass));
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    SpaceLevel(s, {0, 0.5f, -1000});
    Star* a = MakeStar(s, {.position = {-3, 20, 0}, .mass = r.firstMass, .size = 2});
    Star* b = MakeStar(s, {.position = {3, 20, 0}, .mass = r.secondMass, .size = 2});
    w.Step();
    const float heavierDensity = (r.secondMass > r.firstMass ? b : a)->density;
    a->selfrb->SetVelocity({4, 0, 0});
    b->selfrb->SetVelocity({-4, 0, 0});
    w.StepSeconds(1);
    std::vector<Star*> left = FindObjectsOfType<Star>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], r.secondMass > r.firstMass ? b : a);
    EXPECT_FLOAT_EQ(left[0]->selfrb->Mass(), r.firstMass + r.secondMass);
    const float size = static_cast<float>(std::pow((r.firstMass + r.secondMass) / static_cast<double>(heavierDensity),
                                                   static_cast<double>(0.333f)));
    EXPECT_FLOAT_EQ(left[0]->transform->LocalScale().x, size);
    EXPECT_NE(size, std::cbrt((r.firstMass + r.secondMass) / heavierDensity)) << "0.333, not a third";
  }
}

// Three stars meeting in one step: a star already swallowed adds its mass only once.
TEST(StarTest, AStarSwallowedInAStepIsNotSwallowedAgain) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  SpaceLevel(s, {0, 0.5f, -1000});
  MakeStar(s, {.position = {0, 20, 0}, .mass = 1, .size = 2});
  Star* left = MakeStar(s, {.position = {-1.9f, 20, 0}, .mass = 3, .size = 2});
  Star* right = MakeStar(s, {.position = {1.9f, 20, 0}, .mass = 3, .size = 2});
  w.StepSeconds(0.5f);
  float total = 0;
  for (Star* st : FindObjectsOfType<Star>()) total += st->selfrb->Mass();
  EXPECT_FLOAT_EQ(total, 7) << "no mass made from nothing";
  EXPECT_EQ(FindObjectsOfType<Star>().size(), 2u);
  EXPECT_NE(left->selfrb->Mass(), right->selfrb->Mass()) << "the one that touched first took the small one";
}

// Pulls: an enabled star pulls the other stars among the first MaxProcessingUnit colliders its
// query returns (every collider counts, the first always) with ForceFactor × both masses, once the
// level has started; a star far from the player along z is never enabled.
TEST(StarTest, PullsWithinItsProcessingBoundOnceEnabledAndStarted) {
  struct Row {
    const char* what;
    float z;  // of both stars
    int pullerBound;
    bool started;
    float pullerVx, pulledVx;  // after one step
  };
  // Masses 2 (the puller, A) and 3 (B), 10 apart along x: B gains 1 × 2 × 3 / 3 × 0.02 = 0.04
  // towards A, A gains 0.06 towards B. The player's collider comes first in every query.
  const Row rows[] = {{"both pull", 50, 5, true, 0.06f, -0.04f},
                      {"A examines only the player", 50, 1, true, 0.06f, 0},
                      {"A's bound of 0 still examines the first", 50, 0, true, 0.06f, 0},
                      {"beyond EnableDistance", 400, 5, true, 0, 0},
                      {"not started", 50, 5, false, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s);
    Star* a = MakeStar(s, {.position = {0, 20, r.z}, .mass = 2, .maxProcessing = r.pullerBound});
    Star* b = MakeStar(s, {.position = {10, 20, r.z}, .mass = 3});
    for (Star* st : {a, b}) st->AttractionRadius = 100;
    if (r.started) l.gm->GameStart();
    PhysicsSteps(w, 2);  // the first enables them
    const float va = a->selfrb->Velocity().x, vb = b->selfrb->Velocity().x;
    PhysicsSteps(w, 1);
    EXPECT_NEAR(a->selfrb->Velocity().x - va, r.pullerVx, 1e-4f);
    EXPECT_NEAR(b->selfrb->Velocity().x - vb, r.pulledVx, 1e-4f);
    EXPECT_EQ(a->IsStarEnabled, r.z < 200) << "enabled by closeness alone, started or not";
  }
}

// The shove and spin of an enabled star last `timer` seconds (102 steps of 0.02 s by default); a
// star beyond EnableDistance never moves of its own accord, and one without the shove only pulls.
TEST(StarTest, AnEnabledStarIsShovenForItsTimerAndAFarOneNeverMoves) {
  TestWorld w;
  Scene& s = w.NewScene("Space1");
  TestLevel l = SpaceLevel(s);
  Star* near = MakeStar(s, {.position = {0, 20, 150}, .shove = true});
  Star* far = MakeStar(s, {.position = {0, 20, 260}, .shove = true});
  Star* calm = MakeStar(s, {.position = {400, 20, 100}});
  for (Star* st : {near, far, calm}) {
    st->AttractionRadius = 50;
    st->InitialForceFactor = 0.01f;
  }
  l.gm->GameStart();
  w.StepSeconds(1);
  EXPECT_GT(near->selfrb->Velocity().Magnitude(), 0.01f);
  for (float c : {near->initialForce.x, near->initialForce.y, near->initialForce.z}) {
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 1);
  }
  w.StepSeconds(3);
  EXPECT_TRUE(near->HaveInitiateForceTorque);
  EXPECT_EQ(w.log().Count("add force!"), 102);
  EXPECT_EQ(far->selfrb->Velocity(), Vector3::Zero());
  EXPECT_EQ(far->transform->Position(), Vector3(0, 20, 260));
  EXPECT_EQ(calm->selfrb->Velocity(), Vector3::Zero());
}

// A body crossing the hole's radii: pulled at ForceFactor units/s², shrunk to d / RescaleRadius
// within it, destroyed (the player killed) within DestroyRadius; "NonFreezingObstacle" bodies and
// bodies beyond AttractionRadius are left alone, and nothing happens before the start.
TEST(BlackHoleTest, PullsShrinksAndSwallowsByDistance) {
  struct Row {
    const char* what;
    const char* name;
    const char* tag;
    float d;  // from the hole, along x
    bool started;
    bool pulled;
    float scale;  // after the step
    bool gone;
  };
  const Row rows[] = {{"far body", "Crate", "Untagged", 10, true, true, 1, false},
                      {"body near", "Crate", "Untagged", 3, true, true, 0.6f, false},
                      {"body at the centre", "Crate", "Untagged", 0.4f, true, false, 1, true},
                      {"player near", "Player", "Player", 3, true, true, 0.6f, false},
                      {"player at the centre", "Player", "Player", 0.4f, true, false, 1, true},
                      {"non-freezing obstacle", "Crate", "NonFreezingObstacle", 0.4f, true, false, 1, false},
                      {"beyond the radius", "Crate", "Untagged", 60, true, false, 1, false},
                      {"not started", "Crate", "Untagged", 3, false, false, 1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TestWorld w;
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s, {0, 0.5f, -300});
    SceneObject* holeObj = s.CreateObject("BlackHole");
    holeObj->SetActive(false);
    holeObj->transform.SetPosition({0, 20, 0});
    BlackHole* hole = holeObj->AddComponent<BlackHole>();
    hole->AttractionRadius = 50;
    hole->ForceFactor = 10;
    holeObj->SetActive(true);
    SceneObject* made = l.player;
    if (std::string(r.name) != "Player") {
      SceneObject* body = made = s.CreateObject(r.name);
      body->SetTag(r.tag);
      body->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
      body->AddComponent<RigidBody>()->SetUseGravity(false);
    } else {
      l.rb->SetKinematic(false);
      l.rb->SetUseGravity(false);
      l.rb->SetDrag(0);
      l.box->SetSize({0.2f, 0.2f, 0.2f});
    }
    made->transform.SetPosition({r.d, 20, 0});
    const Ref<SceneObject> body = made;
    if (r.started) l.gm->IsGameStarted = true;
    PhysicsSteps(w, 1);
    EXPECT_EQ(made == l.player ? l.collision->IsPlayerDead : !body, r.gone);
    if (!body || !body->ActiveSelf()) continue;
    RigidBody* rb = body->GetComponent<RigidBody>();
    EXPECT_NEAR(rb->Velocity().x, r.pulled ? -10 * 0.02f : 0, 1e-3f) << "ForceFactor towards the hole";
    EXPECT_NEAR(body->transform.LocalScale().x, r.scale, 2e-3f);
  }
}

// While it acts the hole holds the time scale at its own, in place of the difficulty's; with 0 it
// leaves the time scale alone.
TEST(BlackHoleTest, HoldsTheTimeScaleAtItsOwnUnlessItIsZero) {
  struct Row {
    float holeScale;
    float expected;
  };
  for (Row r : {Row{1, 1}, Row{0.5f, 0.5f}, Row{0, 1.6f}}) {
    SCOPED_TRACE(r.holeScale);
    TestWorld w;
    w.prefs().SetFloat("Difficulty", 1.6f);
    Scene& s = w.NewScene("Space1");
    TestLevel l = SpaceLevel(s);
    SceneObject* holeObj = s.CreateObject("BlackHole");
    holeObj->SetActive(false);
    holeObj->transform.SetPosition({0, 50, 500});
    BlackHole* hole = holeObj->AddComponent<BlackHole>();
    hole->TimeScale = r.holeScale;
    hole->AttractionRadius = 1;
    holeObj->SetActive(true);
    w.Step(3);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "nothing before the start";
    l.gm->GameStart();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.6f);
    w.Step(5);
    EXPECT_FLOAT_EQ(Time::TimeScale(), r.expected);
  }
}

}  // namespace
