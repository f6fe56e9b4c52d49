// The spinning skill on the level base's player: growth, weight and protection, the spin and its
// slow-down, the camera, the effect, and the end.
#include <gtest/gtest.h>

#include <cmath>

#include "skills/skill_course.h"

namespace {

// The turn about the vertical axis, in degrees 0..180 (a half turn looks like none on a cube).
float Yaw(const Quaternion& q) {
  float angle;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  return angle > 180 ? 360 - angle : angle;
}

Transform* EffectOf(const SkillCourse& c) { return c.player->transform.Find("SpinAura(Clone)"); }

TEST(SpinningTest, GrowsSpinsSlowsAndEndsAtItsSizeAfterSevenSecondsTwice) {
  CourseOptions o;
  o.end = 900;
  SkillCourse c(o);
  c.Start();
  for (int spin = 1; spin <= 2; ++spin) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    c.Take("Buff_Spinning");
    c.Press();
    ASSERT_TRUE(c.spinning->Enabled());
    EXPECT_EQ(c.player->transform.LocalScale(), Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(c.rb->Mass(), 1000);
    EXPECT_FALSE(c.gm->PlayerDestructable);
    EXPECT_EQ(c.camera->cameraWidened, 1);
    ASSERT_NE(EffectOf(c), nullptr);

    // Half a turn five times a second, from no turn each time; the effect does not turn.
    float highest = 0;
    int restarts = 0;
    float last = 0;
    for (int i = 0; i < 60; ++i) {
      c.w.Step();
      const float yaw = Yaw(c.player->transform.Rotation());
      highest = std::max(highest, yaw);
      if (yaw < last - 90) ++restarts;
      last = yaw;
      ASSERT_LT(Quaternion::Angle(EffectOf(c)->Rotation(), Quaternion::Identity()), 0.01f);
    }
    EXPECT_GT(highest, 150);
    EXPECT_GE(restarts, 4);
    EXPECT_LE(restarts, 5);
    EXPECT_TRUE(c.rb->UseGravity());

    c.w.StepSeconds(4.2f);  // into the slow-down
    EXPECT_FALSE(c.rb->UseGravity());
    EXPECT_FLOAT_EQ(c.rb->Mass(), 1);
    EXPECT_EQ(c.player->transform.LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(c.gm->PlayerDestructable);

    ASSERT_TRUE(c.StepUntil([&] { return !c.spinning->Enabled(); }, 2.1f)) << "not over 7 s after the release";
    EXPECT_EQ(c.player->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(c.player->transform.Rotation(), Quaternion::Identity());
    EXPECT_TRUE(c.rb->UseGravity());
    EXPECT_TRUE(c.gm->PlayerDestructable);
    EXPECT_EQ(c.skills->CurrentState, "normal");
    EXPECT_EQ(c.camera->cameraWidened, 2) << "the camera returns";
    c.w.Step();
    EXPECT_EQ(EffectOf(c), nullptr);
  }
}

TEST(SpinningTest, TheSpinningBodyKnocksObstaclesAsideUnharmed) {
  CourseOptions o;
  for (int i = 0; i < 5; ++i) {
    o.objects.push_back(BoxObject("Crate" + std::to_string(i), "Obstacle", {-1.0f + 0.5f * i, 0.5f, 40.0f + 2 * i},
                                  {1, 1, 1}, true));
  }
  SkillCourse c(o);
  c.Start();
  c.Take("Buff_Spinning");
  c.Press();
  ASSERT_TRUE(c.StepUntil([&] { return c.player->transform.Position().z > 55; }, 4));
  EXPECT_FALSE(c.gm->GameHasEnded);
  int moved = 0;
  for (int i = 0; i < 5; ++i) {
    const Vector3 p = SceneObject::Find("Crate" + std::to_string(i))->transform.Position();
    moved += Vector3::Distance(p, Vector3(-1.0f + 0.5f * i, 0.5f, 40.0f + 2 * i)) > 1.5f ? 1 : 0;
  }
  EXPECT_GE(moved, 3) << "the crowd is knocked aside";
}

// The body gets light for the slow-down after the thrust sized for its heavy weight has been
// applied: it slows to rest without being thrown ahead.
TEST(SpinningTest, TheBodyIsNotThrownAheadWhenItGetsLightAgain) {
  CourseOptions o;
  o.end = 900;
  SkillCourse c(o);
  c.Start();
  c.Take("Buff_Spinning");
  c.Press();
  float fastest = 0;
  while (c.spinning->Enabled()) {
    c.w.Step();
    fastest = std::max(fastest, c.rb->Velocity().z);
  }
  EXPECT_LT(fastest, 25) << "the run goes on at its own pace (about 17 units a second)";
}

}  // namespace
