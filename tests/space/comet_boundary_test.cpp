// The comet generator and the boundary planes of space courses.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "space/commet.h"
#include "space/space_boundary.h"
#include "space/space_fixture.h"

namespace {

// With Rate 20 comets come 0.025 to 0.075 s apart, 0.05 s on average, each at a random place in
// the bounds, under the generator, for 3 s.
TEST(CommetTest, MakesRateCometsASecondInsideItsBoundsEachForThreeSeconds) {
  TestWorld w({}, 0.002f);
  Scene& s = w.NewScene("Space1");
  auto marker = [&](const char* name, Vector3 p) {
    SceneObject* o = s.CreateObject(name);
    o->transform.SetPosition(p);
    return &o->transform;
  };
  SceneObject* gen = s.CreateObject("Comets");
  gen->SetActive(false);
  Commet* c = gen->AddComponent<Commet>();
  c->CommetPrefab = s.LoadTemplate("Prefabs/Space/Comet");
  ASSERT_TRUE(c->CommetPrefab);
  c->RightBound = marker("Right", {50, 0, 0});
  c->UpperBound = marker("Top", {0, 30, 0});
  c->EndBound = marker("End", {0, 0, 400});
  gen->SetActive(true);

  std::set<const SceneObject*> seen;
  std::vector<double> born;
  Ref<SceneObject> first;
  for (int f = 0; f < 2000; ++f) {
    w.Step();
    for (Transform* child : gen->transform.Children()) {
      if (!seen.insert(child->Owner()).second) continue;
      born.push_back(Time::GameTime());
      if (born.size() == 1) first = child->Owner();
      const Vector3 p = child->Position();
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 150);
      EXPECT_GE(p.y, 100);
      EXPECT_LE(p.y, 130);
      EXPECT_GE(p.z, -100);
      EXPECT_LE(p.z, 500);
    }
    if (f == 1600) EXPECT_FALSE(first) << "the first comet is gone after 3 s";
  }
  ASSERT_GT(born.size(), 60u);
  double lo = 1, hi = 0, sum = 0;
  for (std::size_t i = 1; i < born.size(); ++i) {
    const double gap = born[i] - born[i - 1];
    lo = std::min(lo, gap);
    hi = std::max(hi, gap);
    sum += gap;
  }
  // A wait ends on the first frame after it is due: 2 ms frames.
  EXPECT_GE(lo, 0.025 - 1e-6);
  EXPECT_LE(hi, 0.075 + 0.002 + 1e-6);
  EXPECT_LT(lo, 0.03);
  EXPECT_GT(hi, 0.07);
  EXPECT_NEAR(sum / (born.size() - 1), 0.05, 0.005);
  EXPECT_NEAR(static_cast<double>(gen->transform.ChildCount()), 60, 12) << "about 3 × Rate at once";
}

struct Plane {
  SpaceBoundary* boundary;
  TestLevel level;
};

// A boundary plane of the shipped template, with the player where the test puts it.
Plane MakePlane(TestWorld& w, SpaceBoundary::_directions where, Vector3 planeAt, Vector3 player) {
  Scene& s = w.NewScene("Space1");
  TestLevel l = SpaceLevel(s, player);
  SceneObject* t = s.LoadTemplate("Prefabs/Space/Boundary");
  EXPECT_NE(t, nullptr);
  SceneObject* o = Instantiate(t, planeAt, Quaternion::Identity());
  SpaceBoundary* b = o->GetComponent<SpaceBoundary>();
  b->Location = where;
  return {b, l};
}

TEST(SpaceBoundaryTest, MeasuresTheGapOnItsOwnAxisForEachLocation) {
  using D = SpaceBoundary::_directions;
  struct Row {
    D where;
    Vector3 plane, player;
  };
  // Every row leaves a gap of 20 inside the plane: distance (80 - 20) / 80.
  const Row rows[] = {{D::Right, {100, 0, 0}, {80, 0.5f, 0}},   {D::Left, {-100, 0, 0}, {-80, 0.5f, 0}},
                      {D::Top, {0, 50, 0}, {0, 30, 0}},         {D::Bottom, {0, -10, 0}, {0, 10, 0}},
                      {D::Back, {0, 0, -20}, {0, 0.5f, 0}},     {D::End, {0, 0, 20}, {0, 0.5f, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.where));
    TestWorld w;
    Plane p = MakePlane(w, r.where, r.plane, r.player);
    PhysicsSteps(w, 1);
    EXPECT_FLOAT_EQ(p.boundary->distance, 0.75f);
  }
}

// The Part's examples on a Right plane at x = 100 warning from 80 units: at x = 40 the slow blink
// (the phase moves 2 a second, a 2 s cycle), at 90 the fast one (1 s), beyond the plane it holds,
// far inside it fades out and stays unseen.
TEST(SpaceBoundaryTest, BlinksSlowlyThenFastAndHoldsBeyondThePlane) {
  struct Row {
    float playerX;
    float distance;
    float phaseAfterTenSteps;
    float cycle;  // seconds between two fade-ins, 0 for none
  };
  for (Row r : {Row{40, 0.25f, 0.4f, 2}, Row{90, 0.875f, 0.8f, 1}, Row{110, 1.125f, 0, 0}, Row{0, -0.25f, -0.32f, 0}}) {
    SCOPED_TRACE("player x " + std::to_string(r.playerX));
    TestWorld w;
    Plane p = MakePlane(w, SpaceBoundary::_directions::Right, {100, 0, 0}, {r.playerX, 0.5f, 0});
    SpaceBoundary* b = p.boundary;
    w.Step();
    auto* renderer = b->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer->Enabled());
    ASSERT_EQ(renderer->SharedMaterial(), b->mat) << "its own copy";
    EXPECT_NE(b->mat, b->BoundaryMaterial);
    EXPECT_FLOAT_EQ(b->mat->MainColor().a, 0) << "unseen at first";
    PhysicsSteps(w, 10 - static_cast<int>(w.scene().PhysicsStepCount()));
    EXPECT_FLOAT_EQ(b->distance, r.distance);
    EXPECT_NEAR(b->t, r.phaseAfterTenSteps, 1e-4f);
    EXPECT_NEAR(b->mat->MainColor().a, SpaceBoundary::maxAlpha * std::clamp(b->t, 0.0f, 1.0f), 1e-5f);

    // The cycle: time between two turns from fading in to fading out.
    std::vector<double> turns;
    int last = b->multFactor;
    float maxAlpha = 0;
    for (int i = 0; i < 300; ++i) {
      PhysicsSteps(w, 1);
      maxAlpha = std::max(maxAlpha, b->mat->MainColor().a);
      if (last == 1 && b->multFactor == -1) turns.push_back(Time::GameTime());
      last = b->multFactor;
    }
    if (r.cycle > 0) {
      ASSERT_GE(turns.size(), 2u);
      EXPECT_NEAR(turns[1] - turns[0], r.cycle, 0.04);  // measured at frame times
      EXPECT_FLOAT_EQ(maxAlpha, SpaceBoundary::maxAlpha);
    } else {
      EXPECT_TRUE(turns.empty());
      EXPECT_FLOAT_EQ(b->t, r.playerX > 100 ? 0 : -0.5f) << "held, or faded out";
    }
  }
}

// Coming into the zone from far inside, the step after entry jumps the phase by 0.5, so the first
// fade-in starts at once.
TEST(SpaceBoundaryTest, EnteringTheZoneStartsTheFirstFadeInAtOnce) {
  TestWorld w;
  Plane p = MakePlane(w, SpaceBoundary::_directions::Right, {100, 0, 0}, {0, 0.5f, 0});
  PhysicsSteps(w, 50);
  ASSERT_FLOAT_EQ(p.boundary->t, -0.5f);
  p.level.player->transform.SetPosition({40, 0.5f, 0});
  PhysicsSteps(w, 1);
  EXPECT_FLOAT_EQ(p.boundary->t, -0.5f);
  EXPECT_FLOAT_EQ(p.boundary->firstTimeBoost, 0.5f);
  PhysicsSteps(w, 1);
  EXPECT_NEAR(p.boundary->t, 0.04f, 1e-5f);
  EXPECT_GT(p.boundary->mat->MainColor().a, 0);
}

}  // namespace
