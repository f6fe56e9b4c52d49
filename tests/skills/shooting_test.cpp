// The shooting skill on the level base's player and its bullets: shots per use on a computer and
// on a phone, the recoil, what a bullet bursts on, the burst, and the bullet's end.
#include <gtest/gtest.h>

#include "platform/physics/sphere_collider.h"
#include "skills/bullet.h"
#include "skills/m_bullet.h"
#include "skills/m_shooting.h"
#include "skills/skill_course.h"

namespace {

int Bullets() { return SkillCourse::CountTagged("Bullet"); }
int Bursts() {
  int n = 0;
  for (Transform* r : ActiveScene()->Roots()) n += r->Owner()->Name() == "BulletBurst(Clone)" ? 1 : 0;
  return n;
}

TEST(ShootingTest, OnAComputerTheReleaseFiresTheFirstShotAndJTheOthersUntilTheLastEndsTheSkill) {
  struct Case {
    int count;
    int shotsAtRelease;
  } cases[] = {{3, 1}, {1, 1}, {0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.count) + " shots");
    SkillCourse c;
    c.shooting->BulletCount = k.count;
    c.Start();
    c.Take("Buff_Shooting");
    const float before = c.rb->Velocity().z;
    float slowest = before;
    c.input.PressKey("j");
    for (int i = 0; i < 6; ++i) {
      c.w.Step();
      slowest = std::min(slowest, c.rb->Velocity().z);
    }
    c.input.ReleaseKey("j");
    c.w.Step();
    EXPECT_EQ(Bullets(), k.shotsAtRelease);
    if (k.shotsAtRelease > 0) EXPECT_LT(slowest, before - 8) << "kicked back";
    for (int shot = 2; shot <= k.count; ++shot) {
      EXPECT_TRUE(c.shooting->Enabled());
      EXPECT_EQ(c.skills->CurrentState, "Buff_Shooting");
      c.Press();
      EXPECT_EQ(Bullets(), shot);
    }
    EXPECT_FALSE(c.shooting->Enabled());
    EXPECT_EQ(c.skills->CurrentState, "normal");
    EXPECT_FALSE(c.skills->ReleasingSkill);
    c.Press();
    EXPECT_EQ(Bullets(), k.shotsAtRelease == 0 ? 0 : k.count) << "no shot after the skill";
  }
}

// On a phone nothing is fired on the release itself; the gesture that released the skill fires
// the first shot through the skill's own gesture flag, and each later gesture one more.
TEST(ShootingTest, OnAPhoneEachTwoFingerGestureFiresOneShot) {
  CourseOptions o;
  o.phone = true;
  SkillCourse c(o);
  c.Start();
  c.Take("Buff_Shooting");
  for (int shot = 1; shot <= 3; ++shot) {
    c.input.TouchBegin(0, 200, 300);
    c.input.TouchBegin(1, 1100, 300);
    c.w.Step(3);
    EXPECT_EQ(Bullets(), shot);
    c.input.TouchEnd(0);
    c.input.TouchEnd(1);
    c.w.Step(3);
  }
  EXPECT_FALSE(c.shooting->Enabled());
  EXPECT_EQ(c.skills->CurrentState, "normal");
}

// A bullet fired at a box 10 units ahead, with the player standing beside the box, in a run
// started (the obstacles released) with the player's own thrust left off.
struct Range {
  explicit Range(const char* targetTag) : c(Options(targetTag)) {
    c.w.Step(2);
    c.gm->GameStart();
    c.player->transform.SetPosition({2.5f, 0.5f, 40});
    c.w.Step();
    bullet = Instantiate(c.shooting->Bullet.Get(), Vector3(0, 0.5f, 30), Quaternion::Identity());
  }
  static CourseOptions Options(const char* tag) {
    CourseOptions o;
    o.objects.push_back(BoxObject("Target", tag, {0, 0.5f, 40}, {1, 1, 1}, true));
    return o;
  }
  SceneObject* Target() const { return SceneObject::Find("Target"); }
  SkillCourse c;
  Ref<SceneObject> bullet;
};

TEST(BulletTest, BurstsOnObstaclesBulletsAndMarkedTargetsOnly) {
  struct Case {
    const char* tag;
    bool bursts;
  } cases[] = {{"Obstacle", true}, {"BulletExplodeEnabledObj", true}, {"Bullet", true}, {"Ground", false},
               {"Untagged", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    Range r(k.tag);
    r.c.w.StepSeconds(0.5f);
    EXPECT_EQ(!r.bullet, k.bursts);
    EXPECT_EQ(Bursts(), k.bursts ? 1 : 0);
    if (!k.bursts) continue;
    EXPECT_GT(r.Target()->GetComponent<RigidBody>()->Velocity().z, 1) << "pushed away";
    EXPECT_LT(r.c.rb->Velocity().Magnitude(), 0.5f) << "the burst never pushes the player";
  }
}

TEST(BulletTest, TwoBulletsThatMeetBothBurst) {
  Range r("Untagged");
  r.Target()->SetActive(false);
  Ref<SceneObject> still = Instantiate(r.c.shooting->Bullet.Get(), Vector3(0, 0.5f, 40), Quaternion::Identity());
  still->GetComponent<Bullet>()->Velocity = 0;
  r.c.w.StepSeconds(0.5f);
  EXPECT_FALSE(r.bullet);
  EXPECT_FALSE(still);
  EXPECT_EQ(Bursts(), 2);
}

TEST(BulletTest, AMissLeavesTheCourseAfterFiveSecondsOfFlight) {
  Range r("Untagged");
  r.Target()->SetActive(false);
  r.c.w.StepSeconds(4.9f);
  ASSERT_TRUE(r.bullet);
  EXPECT_NEAR(r.bullet->transform.Position().z, 30 + 4.9f * r.bullet->GetComponent<Bullet>()->Velocity, 1)
      << "straight ahead at its speed";
  EXPECT_NEAR(r.bullet->transform.Position().y, 0.51f, 0.01f) << "and level";
  r.c.w.StepSeconds(0.2f);
  EXPECT_FALSE(r.bullet);
}

// Striking two obstacles in one step, a bullet bursts once.
TEST(BulletTest, BurstsOnceWhenItStrikesTwoObstaclesAtOnce) {
  CourseOptions o;
  o.objects.push_back(BoxObject("Left", "Obstacle", {-0.6f, 0.5f, 40}, {1, 1, 1}));
  o.objects.push_back(BoxObject("Right", "Obstacle", {0.6f, 0.5f, 40}, {1, 1, 1}));
  SkillCourse c(o);
  c.w.Step(2);
  Ref<SceneObject> bullet = Instantiate(c.shooting->Bullet.Get(), Vector3(0, 0.5f, 30), Quaternion::Identity());
  c.w.StepSeconds(0.5f);
  EXPECT_FALSE(bullet);
  EXPECT_EQ(c.w.log().Count("Bullet: Explode!"), 1);
  EXPECT_EQ(Bursts(), 1);
}

}  // namespace

namespace {

// The sandbox's gun and bullet: a pushed copy that goes a second after touching anything but the
// player, or after 10 s.
TEST(SandboxShootingTest, FiresAPushedBulletThatRemovesItself) {
  TestWorld w;
  Scene& s = w.NewScene("Sandbox");
  SceneObject* round = s.CreateObject("Round");  // the template, out of the way
  round->transform.SetPosition({0, -100, 0});
  round->AddComponent<SphereCollider>();
  round->AddComponent<RigidBody>()->SetUseGravity(false);
  round->AddComponent<M_bullet>();
  SceneObject* wall = s.CreateObject("Wall");
  wall->transform.SetPosition({0, 0, 6});
  wall->AddComponent<BoxCollider>();
  auto* gun = s.CreateObject("Gun")->AddComponent<M_Shooting>();
  gun->Bullet = round;
  gun->ShootingForce = 1000;  // one step of force: 20 units a second
  gun->Shoot({0, 0, 0}, {0, 0, 1});
  gun->Shoot({0, 5, 0}, {0, 0, -1});
  std::vector<SceneObject*> shots;
  for (Transform* r : s.Roots()) {
    if (r->Owner()->Name() == "Round(Clone)") shots.push_back(r->Owner());
  }
  ASSERT_EQ(shots.size(), 2u);
  Ref<SceneObject> hitter = shots[0], stray = shots[1];
  w.StepSeconds(0.5f);
  EXPECT_GT(hitter->transform.Position().z, 4) << "pushed along its direction";
  EXPECT_TRUE(w.log().Contains("Bullet destroyed!"));
  w.StepSeconds(1);
  EXPECT_FALSE(hitter) << "gone a second after the touch";
  ASSERT_TRUE(stray);
  w.StepSeconds(9);
  EXPECT_FALSE(stray) << "gone after 10 s";
}

}  // namespace
