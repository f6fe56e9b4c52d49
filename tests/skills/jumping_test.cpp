// The jumping skill on the level base's player: the jump animation, the climb with the camera
// overhead, the hover, the dive and the landing burst, the time-out, and the protection.
#include <gtest/gtest.h>

#include "skills/skill_course.h"

namespace {

// Released on a course that allows flight; the body is left at the start of the climb.
void ReleaseJump(SkillCourse& c) {
  c.Start();
  c.Take("Buff_Jumping");
  c.Press();
  ASSERT_TRUE(c.jumping->Enabled());
}

TEST(JumpingTest, LiftsHoversDivesAndLandsWithTheCameraOverheadInBetween) {
  SkillCourse c;
  for (int jump = 1; jump <= 2; ++jump) {
    SCOPED_TRACE("jump " + std::to_string(jump));
    if (jump == 1) ReleaseJump(c);
    else {
      c.Take("Buff_Jumping");
      c.Press();
    }
    EXPECT_TRUE(c.player->GetComponent<Animation>()->IsPlaying("PlayerJump"));
    EXPECT_FALSE(c.gm->PlayerDestructable);
    c.w.StepSeconds(0.5f);
    EXPECT_TRUE(c.rb->UseGravity()) << "the first second belongs to the jump animation";
    EXPECT_EQ(c.camera->cameraOnTop, 0);

    ASSERT_TRUE(c.StepUntil([&] { return !c.rb->UseGravity(); }, 1));
    EXPECT_EQ(c.camera->cameraOnTop, 1);
    ASSERT_TRUE(c.StepUntil([&] { return c.jumping->secondTimepoint > 0; }, 2)) << "never reached the height";
    EXPECT_GE(c.player->transform.Position().y, c.jumping->Height);

    c.Press();  // within the first second of hovering: nothing
    EXPECT_FALSE(c.jumping->SprintingDown);
    c.w.StepSeconds(1);
    EXPECT_GT(c.player->transform.Position().y, c.jumping->Height - 0.5f) << "hovering";
    // The level base's camera has swung overhead: above the player, looking down on it.
    const Transform* eye = c.camera->transform->Find("Main Camera");
    EXPECT_GT(eye->Position().y, c.player->transform.Position().y + 5);
    EXPECT_LT(eye->Forward().y, -0.9f);
    c.input.PressKey("j");
    c.w.Step(2);
    c.input.ReleaseKey("j");
    ASSERT_TRUE(c.jumping->SprintingDown);
    EXPECT_FALSE(c.box->Enabled()) << "through everything on the way down";
    EXPECT_EQ(c.camera->cameraOnTop, 2);
    c.w.StepSeconds(0.3f);
    EXPECT_NEAR(c.player->transform.Position().y, 1, 0.1f) << "down in a quarter of a second";
    EXPECT_TRUE(c.box->Enabled());

    ASSERT_TRUE(c.StepUntil([&] { return !c.jumping->Enabled(); }, 3)) << "never landed";
    EXPECT_FALSE(c.jumping->timeExceed);
    EXPECT_NE(SceneObject::Find("JumpLanding(Clone)"), nullptr) << "the landing burst";
    EXPECT_EQ(c.skills->CurrentState, "normal");
    EXPECT_FALSE(c.skills->ReleasingSkill);
    EXPECT_EQ(c.renderer->SharedMaterial(), c.skills->NormalMaterial);
    EXPECT_TRUE(c.rb->UseGravity());
    EXPECT_FALSE(c.gm->PlayerDestructable) << "protected for a second more";
    c.w.StepSeconds(1.1f);
    EXPECT_TRUE(c.gm->PlayerDestructable);
    EXPECT_FALSE(c.gm->GameHasEnded) << "a course that allows flight does not end the run at the height limit";
  }
}

TEST(JumpingTest, OnACourseWithoutFlightTheClimbEndsTheRunAtTheHeightLimit) {
  CourseOptions o;
  o.fly = false;
  SkillCourse c(o);
  ReleaseJump(c);
  // Checked as it happens: the level reloads soon after.
  EXPECT_TRUE(c.StepUntil([&] { return c.gm->GameHasEnded; }, 2));
}

// Never dived, the skill times out 8 s after it started; the body then falls straight down, held
// along the course, and moves on once it is near the ground.
TEST(JumpingTest, AnUndivedJumpTimesOutAndFallsStraightDownUntilItLands) {
  SkillCourse c;
  ReleaseJump(c);
  c.w.StepSeconds(7.7f);  // 7.8 s since the release
  ASSERT_TRUE(c.jumping->Enabled());
  c.w.StepSeconds(0.3f);
  ASSERT_FALSE(c.jumping->Enabled());
  EXPECT_TRUE(c.jumping->timeExceed);
  EXPECT_EQ(c.skills->CurrentState, "normal");
  EXPECT_TRUE(c.rb->UseGravity());
  EXPECT_EQ(c.rb->Constraints(), RigidbodyConstraints::FreezePositionZ);
  const float z = c.player->transform.Position().z;
  ASSERT_TRUE(c.StepUntil([&] { return c.rb->Constraints() == RigidbodyConstraints::None; }, 15)) << "never freed";
  EXPECT_NEAR(c.player->transform.Position().z, z, 0.01f) << "held along the course while falling";
  EXPECT_LT(c.player->transform.Position().y, 1.1f);
  c.w.StepSeconds(1);
  EXPECT_GT(c.player->transform.Position().z, z + 2) << "running again";
  EXPECT_FALSE(c.gm->GameHasEnded);
}

TEST(JumpingTest, TheLandingBurstPushesBodiesAwayButNeverThePlayer) {
  CourseOptions o;
  o.objects.push_back(BoxObject("Crate", "Untagged", {0, 0.5f, 40}, {1, 1, 1}, true));
  SkillCourse c(o);
  c.w.Step(2);
  c.player->transform.SetPosition({-2, 0.5f, 40});
  c.rb->SetVelocity({0, 0, 0});
  c.w.Step();
  c.jumping->Explode();
  c.w.Step(2);
  const RigidBody* crate = SceneObject::Find("Crate")->GetComponent<RigidBody>();
  EXPECT_GT(crate->Velocity().x, 1) << "pushed away from the player";
  EXPECT_GT(crate->Velocity().y, 0.5f) << "and lifted";
  EXPECT_LT(c.rb->Velocity().Magnitude(), 0.5f);
}

// The protection of a jump ends a second after it; a spin released within that second keeps its
// own protection to its end.
TEST(JumpingTest, ASpinReleasedSoonAfterALandingKeepsItsProtection) {
  SkillCourse c;
  ReleaseJump(c);
  ASSERT_TRUE(c.StepUntil([&] { return c.jumping->secondTimepoint >= 1; }, 4));
  c.Press();
  ASSERT_TRUE(c.StepUntil([&] { return !c.jumping->Enabled(); }, 3));
  c.Take("Buff_Spinning");
  c.Press();
  ASSERT_TRUE(c.spinning->Enabled());
  c.w.StepSeconds(1.5f);
  EXPECT_FALSE(c.gm->PlayerDestructable);
  ASSERT_TRUE(c.StepUntil([&] { return !c.spinning->Enabled(); }, 8));
  EXPECT_TRUE(c.gm->PlayerDestructable);
}

}  // namespace
