/*
 * Builds small courses by hand and checks what the road manager picks up when it is created, and
 * how it holds back and later releases the end line's particle effect. Objects are assembled while
 * inactive and then switched on, so tags and EndLine are in place before the road manager's
 * creation runs. One test runs a full course on straight and on curved ground, the other leaves
 * the ground out.
 */
#include <gtest/gtest.h>

#include "obstacles/road_manager.h"
#include "platform/core/core.h"
#include "platform/particles/particle_system.h"
#include "platform/paths/bezier_path.h"
#include "support/test_world.h"

namespace {

// The end line's effect, enabled (and started) before the road manager's creation, stays still
// until PlayEndLinePS; a ground with a path is a curved ground.
TEST(RoadManagerTest, HoldsTheEndLineEffectAndFindsTheCourse) {
  for (bool curved : {false, true}) {
    SCOPED_TRACE(curved ? "curved ground" : "straight ground");
    TestWorld w;
    Scene& s = w.NewScene();
    SceneObject* root = s.CreateObject("Course");
    root->SetActive(false);
    SceneObject* player = s.CreateObject("Player", &root->transform);
    player->SetTag("Player");
    SceneObject* ground = s.CreateObject("Ground", &root->transform);
    ground->SetTag("Ground");
    if (curved) ground->AddComponent<BezierPath>();
    SceneObject* end = s.CreateObject("EndLine", &root->transform);
    SceneObject* sparks = s.CreateObject("Sparks", &end->transform);
    ParticleSystem* ps = sparks->AddComponent<ParticleSystem>();
    // The ten frames stepped below last about 1/6 s, so an effect left running would show some 16
    // particles, and a count of 0 proves that it was held.
    ps->emissionRate = 100;
    RoadManager* road = s.CreateObject("Road", &root->transform)->AddComponent<RoadManager>();
    road->EndLine = &end->transform;
    root->SetActive(true);
    w.Step(10);
    EXPECT_EQ(road->Player.Get(), &player->transform);
    EXPECT_EQ(road->Ground.Get(), ground);
    EXPECT_EQ(road->isCurvedGround, curved);
    EXPECT_EQ(road->endLinePS.Get(), ps);
    EXPECT_FALSE(ps->playOnAwake);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    road->PlayEndLinePS();
    w.Step(10);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);
  }
}

// The effect is active before the road manager here too, yet without a ground it keeps playOnAwake
// and endLinePS stays empty.
TEST(RoadManagerTest, WithoutGroundTheEffectIsLeftAlone) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* end = s.CreateObject("EndLine");
  ParticleSystem* ps = end->AddComponent<ParticleSystem>();
  SceneObject* o = s.CreateObject("Road");
  o->SetActive(false);
  RoadManager* road = o->AddComponent<RoadManager>();
  road->EndLine = &end->transform;
  o->SetActive(true);
  w.Step(2);
  EXPECT_FALSE(road->endLinePS);
  EXPECT_TRUE(ps->playOnAwake);
  road->PlayEndLinePS();  // nothing to play, no harm
}

}  // namespace
