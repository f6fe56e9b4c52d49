// CameraFollow and CameraWider through the engine at a steady 60 frames per second: the player
// lookup, the widening, overhead and death transitions with their shared timer, and the stop.
#include <gtest/gtest.h>

#include "camera/camera_follow.h"
#include "camera/camera_wider.h"
#include "support/test_world.h"

namespace {

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

const Vector3 kOffset{0, 3, -6};
const Vector3 kWider{0, 6, -12};
const Vector3 kDead{0, 10, -4};
// The rig never hands this one over: the overhead tests expect the component to arrive at it with
// no field set.
const Vector3 kTop{0, -1, 0};

// A player at (0, 0, 10) and a parentless rig following it, after its first frame.
struct Rig {
  // The offsets are set before the first step, because that frame records the starting offset and
  // rotation that later transitions return to. The world passed in has to outlive the rig, whose
  // pointers refer to objects in its scene.
  explicit Rig(TestWorld& w) {
    Scene& s = w.NewScene("CameraTest");
    player = s.CreateObject("Player");
    player->transform.SetPosition({0, 0, 10});
    SceneObject* rig = s.CreateObject("CameraHolder");
    rig->transform.SetEulerAngles({20, 0, 0});
    cam = rig->AddComponent<CameraFollow>();
    cam->offset = kOffset;
    cam->widerOffset = kWider;
    cam->PlayerDeadOffset = kDead;
    w.Step(1);
  }
  Vector3 RigPosition() const { return cam->transform->Position(); }
  SceneObject* player;
  CameraFollow* cam;
};

TEST(CameraFollowTest, ParentlessRigFollowsTheObjectNamedPlayer) {
  TestWorld w;
  Rig r(w);
  EXPECT_EQ(r.cam->Player.Get(), &r.player->transform);
  ExpectNear(r.cam->originalOffset, kOffset);
  EXPECT_TRUE(r.cam->originalRotation == Quaternion::Euler(20, 0, 0));
  r.player->transform.SetPosition({1, 0, 50});
  w.Step(1);
  // The offset is added along the world axes, not turned by the rig's 20 degree tilt: {1, 0, 50} +
  // {0, 3, -6} gives {1, 3, 44}.
  ExpectNear(r.RigPosition(), Vector3{1, 0, 50} + kOffset);
  EXPECT_TRUE(r.cam->transform->Rotation() == Quaternion::Euler(20, 0, 0));
}

TEST(CameraFollowTest, RigUnderACourseFollowsThatCoursesPlayer) {
  TestWorld w;
  Scene& s = w.NewScene("Sections");
  SceneObject* root = s.CreateObject("Player");  // the scene-wide one must not be taken
  SceneObject* course = s.CreateObject("Course2");
  SceneObject* player = s.CreateObject("Player");
  player->transform.SetParent(&course->transform);
  SceneObject* holder = s.CreateObject("Holder");
  holder->transform.SetParent(&course->transform);
  SceneObject* rig = s.CreateObject("Rig");
  // The rig sits two levels below the course and the player is a child of the course, so the
  // lookup has to climb past the holder to find it.
  rig->transform.SetParent(&holder->transform);
  auto* cam = rig->AddComponent<CameraFollow>();
  cam->offset = kOffset;
  w.Step(1);
  EXPECT_EQ(cam->Player.Get(), &player->transform);
  EXPECT_NE(cam->Player.Get(), &root->transform);
}

TEST(CameraFollowTest, RigWhoseAncestorsHaveNoPlayerNeverFollowsButStillTransitions) {
  TestWorld w;
  Scene& s = w.NewScene("Lonely");
  // A decoy: a rig with a parent must not fall back on a root object of the right name.
  s.CreateObject("Player");
  SceneObject* holder = s.CreateObject("Holder");
  SceneObject* rig = s.CreateObject("Rig");
  rig->transform.SetParent(&holder->transform);
  rig->transform.SetPosition({5, 5, 5});
  auto* cam = rig->AddComponent<CameraFollow>();
  cam->offset = kOffset;
  cam->widerOffset = kWider;
  w.Step(1);
  EXPECT_FALSE(cam->Player);
  cam->SetCameraWiden(true);
  // 120 frames are the full two seconds of widening; the offset changes although there is no
  // player to apply it to.
  w.Step(120);
  ExpectNear(cam->offset, kWider);
  ExpectNear(rig->transform.Position(), {5, 5, 5});
}

TEST(CameraFollowTest, WideningTakesTwoSecondsAndReturnsInTwoMore) {
  TestWorld w;
  Rig r(w);
  r.cam->SetCameraWiden(true);
  // Half a frame time per frame adds 1/120 to t, so t reaches 1 after 120 frames and 0.5 after 60.
  EXPECT_FLOAT_EQ(r.cam->step, w.frameTime() * 0.5f);
  w.Step(60);
  ExpectNear(r.cam->offset, (kOffset + kWider) * 0.5f);
  w.Step(60);
  ExpectNear(r.cam->offset, kWider);
  ExpectNear(r.RigPosition(), Vector3{0, 0, 10} + kWider);
  // State 1 holds the pose; t keeps growing.
  w.Step(30);
  ExpectNear(r.cam->offset, kWider);
  EXPECT_EQ(r.cam->cameraWidened, 1);
  // t is not held at 1: 150 frames at 1/120 each make 1.25.
  EXPECT_GT(r.cam->t, 1.2f);

  r.cam->SetCameraWiden(false);
  EXPECT_EQ(r.cam->cameraWidened, 2);
  EXPECT_FLOAT_EQ(r.cam->t, 0.0f);
  // One frame short of the end. The 120th frame brings the offset home, and the state is expected
  // to be 0 one frame after that.
  w.Step(119);
  EXPECT_EQ(r.cam->cameraWidened, 2);
  w.Step(1);
  ExpectNear(r.cam->offset, kOffset, 1e-5f);
  w.Step(1);
  EXPECT_EQ(r.cam->cameraWidened, 0);
}

TEST(CameraFollowTest, FalseInStateZeroChangesNothing) {
  TestWorld w;
  Rig r(w);
  // Nonzero values, so that a reset of the timer would show.
  r.cam->t = 0.3f;
  r.cam->step = 0.01f;
  r.cam->SetCameraWiden(false);
  r.cam->SetCameraOnTop(false);
  EXPECT_FLOAT_EQ(r.cam->t, 0.3f);
  EXPECT_EQ(r.cam->cameraWidened, 0);
  EXPECT_EQ(r.cam->cameraOnTop, 0);
}

TEST(CameraFollowTest, SecondWidenRestartsFromTheOriginalOffset) {
  TestWorld w;
  Rig r(w);
  r.cam->SetCameraWiden(true);
  w.Step(90);
  // By now t is 0.75 and the offset about {0, 5.25, -10.5}. The call resets t and the blend starts
  // at the recorded offset, not the current one, so the camera jumps back to about {0, 3.025,
  // -6.05}.
  r.cam->SetCameraWiden(true);
  w.Step(1);
  ExpectNear(r.cam->offset, Vector3::Lerp(kOffset, kWider, 1.0f / 120));
}

TEST(CameraFollowTest, OverheadTakesOneSecondAndReturnsInHalf) {
  TestWorld w;
  Rig r(w);
  const Quaternion top = Quaternion::Euler(90, 0, 0);
  r.cam->SetCameraOnTop(true);
  w.Step(30);
  // Halfway between 20 and 90 degrees is a pitch of 55.
  EXPECT_TRUE(Quaternion::Angle(r.cam->transform->Rotation(), Quaternion::Lerp(Quaternion::Euler(20, 0, 0), top, 0.5f)) < 0.1f);
  w.Step(30);
  ExpectNear(r.cam->offset, kTop);
  EXPECT_LT(Quaternion::Angle(r.cam->transform->Rotation(), top), 0.1f);
  ExpectNear(r.RigPosition(), Vector3{0, -1, 10});

  r.cam->SetCameraOnTop(false);
  w.Step(30);
  ExpectNear(r.cam->offset, kOffset, 1e-5f);
  EXPECT_LT(Quaternion::Angle(r.cam->transform->Rotation(), Quaternion::Euler(20, 0, 0)), 0.1f);
  w.Step(1);
  EXPECT_EQ(r.cam->cameraOnTop, 0);
}

TEST(CameraFollowTest, OverheadWinsOverWideningAndBothAdvanceTheSharedTimer) {
  TestWorld w;
  Rig r(w);
  r.cam->SetCameraWiden(true);
  r.cam->SetCameraOnTop(true);  // resets t; step is now the whole frame time
  w.Step(10);
  // Both transitions add the same step each frame, so ten frames give 20/60, a third instead of a
  // sixth. The offset is then about {0, 1.67, -4}, with no trace of the wider one.
  EXPECT_NEAR(r.cam->t, 10 * 2 * w.frameTime(), 1e-4);
  ExpectNear(r.cam->offset, Vector3::Lerp(kOffset, kTop, r.cam->t));
}

TEST(CameraFollowTest, FallingDeathKeepsFollowingWhileEasingToTheDeathOffset) {
  TestWorld w;
  Rig r(w);
  r.cam->PlayerDead();
  EXPECT_NEAR(r.cam->step, w.frameTime() / 1.5f, 1e-7);
  // At 1/90 per frame the move takes 90 frames, so 45 are half of it.
  w.Step(45);
  ExpectNear(r.cam->offset, (kOffset + kDead) * 0.5f);
  r.player->transform.SetPosition({0, -8, 12});
  w.Step(45);
  ExpectNear(r.cam->offset, kDead);
  ExpectNear(r.RigPosition(), Vector3{0, -8, 12} + kDead);
}

TEST(CameraFollowTest, CeaseDriftsByAShrinkingAmountThenRests) {
  TestWorld w;
  Rig r(w);
  const Vector3 before = r.RigPosition();
  r.cam->Cease({0, 0, 0.1f});
  // A rig still following would end at z 34.
  r.player->transform.SetPosition({0, 0, 40});
  w.Step(70);
  // Drift over frames k = 0..59 of 0.1 * (1 - k / 60), then nothing.
  ExpectNear(r.RigPosition(), before + Vector3{0, 0, 3.05f}, 2e-3f);
  const Vector3 rest = r.RigPosition();
  w.Step(10);
  ExpectNear(r.RigPosition(), rest, 1e-6f);
}

TEST(CameraFollowTest, CeaseThenPlayerDeadFadesFasterAndNoLongerFollows) {
  TestWorld w;
  Rig r(w);
  const Vector3 before = r.RigPosition();
  r.cam->Cease({0, 0, 0.1f});
  // Called after the stop, this changes the offset but does not bring the following back.
  r.cam->PlayerDead();
  w.Step(10);
  EXPECT_NEAR(r.cam->t, 10 * (w.frameTime() / 1.5f + w.frameTime()), 1e-4);
  // The death blend reads t before the stop adds its own share for the frame, so the tenth frame
  // sees ten death steps but nine stop steps: 10/90 + 9/60, about 0.261, while t ends at about
  // 0.278.
  ExpectNear(r.cam->offset, Vector3::Lerp(kOffset, kDead, 10 * w.frameTime() / 1.5f + 9 * w.frameTime()));
  w.Step(100);
  // t reaches 1 after 36 frames: less drift than the 3.05 of a plain stop.
  const float drift = r.RigPosition().z - before.z;
  // 36 frames fading evenly from 0.1 to nothing add up to about 1.8.
  EXPECT_GT(drift, 1.5f);
  EXPECT_LT(drift, 2.5f);
  ExpectNear(r.cam->offset, kDead);
}

TEST(CameraWiderTest, MovesHalfItsDisplacementPerSecondAndStopsAtTheTarget) {
  TestWorld w;
  Scene& s = w.NewScene("Wider");
  SceneObject* camObj = s.CreateObject("Camera");
  camObj->transform.SetPosition({1, 2, 3});
  auto* wider = camObj->AddComponent<CameraWider>();
  wider->DeltaPosition = {0, 4, -6};
  w.Step(1);
  ExpectNear(wider->PreviousCamPos, {1, 2, 3});
  // One frame moves z by 0.05, more than the tolerance, so the first frame must already have moved
  // the camera as well as stored its start.
  w.Step(59);
  ExpectNear(camObj->transform.Position(), Vector3{1, 2, 3} + Vector3{0, 4, -6} * 0.5f, 1e-2f);
  // 150 frames in all, half a second past arrival; without the stop y would reach 7 instead of 6.
  w.Step(90);
  ExpectNear(camObj->transform.Position(), {1, 6, -3});
}

}  // namespace
