// Camera shake through the frame loop: it moves, scales, follows its envelope, adds up and ends
// exactly at rest.
#include <gtest/gtest.h>

#include "platform/camera_shake/camera_shaker.h"
#include "platform/math/random.h"
#include "support/test_world.h"

namespace {
void ExpectBitwise(const Vector3& a, const Vector3& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

class CameraShakerTest : public ::testing::Test {
 protected:
  CameraShaker* MakeShaker(const char* name, Vector3 position = {}, Quaternion rotation = Quaternion::Identity()) {
    SceneObject* o = scene.CreateObject(name);
    o->transform.SetLocalPosition(position);
    o->transform.SetLocalRotation(rotation);
    return o->AddComponent<CameraShaker>();
  }
  // Starts a shake reading the noise field at a place fixed by the seed.
  static std::shared_ptr<CameraShakeInstance> Shake(CameraShaker* s, std::uint64_t seed, float magnitude,
                                                    float fadeIn = 0.2f, float fadeOut = 0.5f) {
    Random::InitState(seed);
    return s->ShakeOnce(magnitude, 6, fadeIn, fadeOut);
  }

  TestWorld w;
  Scene& scene = w.NewScene();
};

TEST_F(CameraShakerTest, ShakeMovesWithinItsBoundsAndEndsExactlyAtRest) {
  const Vector3 restPosition{1.3f, 2.7f, -5.1f};
  const Quaternion restRotation = Quaternion::Euler(10, 20, 0);
  CameraShaker* s = MakeShaker("Main Camera", restPosition, restRotation);
  EXPECT_EQ(CameraShaker::Instance(), s);
  s->ShakeOnce(3, 6, 0.1f, 0.3f);  // the hammer's impact

  float largest = 0;
  for (int frame = 0; frame < 24; ++frame) {
    w.Step();
    const Vector3 offset = s->transform->LocalPosition() - restPosition;
    largest = std::max(largest, offset.Magnitude());
    // Noise is within ±0.5 per axis, times magnitude 3 and influence 0.15.
    EXPECT_LE(std::abs(offset.x), 0.225f + 1e-5f);
    EXPECT_LE(std::abs(offset.y), 0.225f + 1e-5f);
    EXPECT_LT(Quaternion::Angle(s->transform->LocalRotation(), restRotation), 2.7f);
  }
  EXPECT_GT(largest, 0.01f);
  w.Step(2);
  EXPECT_EQ(s->ActiveShakeCount(), 0);
  ExpectBitwise(s->transform->LocalPosition(), restPosition);
  const Quaternion r = s->transform->LocalRotation();
  EXPECT_TRUE(r.x == restRotation.x && r.y == restRotation.y && r.z == restRotation.z && r.w == restRotation.w);
}

TEST_F(CameraShakerTest, OffsetsScaleWithMagnitudeAndShakesAddUp) {
  CameraShaker* single = MakeShaker("Single");
  CameraShaker* doubled = MakeShaker("Doubled");
  CameraShaker* other = MakeShaker("Other");
  CameraShaker* both = MakeShaker("Both");
  Shake(single, 7, 1);
  Shake(doubled, 7, 2);
  Shake(other, 99, 1.5f, 0.1f, 0.2f);
  Shake(both, 7, 1);
  Shake(both, 99, 1.5f, 0.1f, 0.2f);

  for (int frame = 0; frame < 30; ++frame) {
    w.Step();
    const Vector3 a = single->transform->LocalPosition();
    const Vector3 b = other->transform->LocalPosition();
    const Vector3 d = doubled->transform->LocalPosition() - a * 2;
    const Vector3 sum = both->transform->LocalPosition() - (a + b);
    EXPECT_LT(d.Magnitude(), 1e-5f) << "frame " << frame;
    EXPECT_LT(sum.Magnitude(), 1e-5f) << "frame " << frame;
    // Small turns: how far the view direction moves is linear in the offset.
    const Vector3 f = Vector3::Forward();
    const Vector3 turn = doubled->transform->LocalRotation() * f - f;
    const Vector3 halfTurn = single->transform->LocalRotation() * f - f;
    EXPECT_LT((turn - halfTurn * 2).Magnitude(), 1e-4f) << "frame " << frame;
    EXPECT_GT(turn.Magnitude() + a.Magnitude(), 0) << "frame " << frame;
  }
  EXPECT_EQ(both->ActiveShakeCount(), 1) << "the shorter shake has ended, the longer goes on";
  w.Step(15);
  EXPECT_EQ(both->ActiveShakeCount(), 0);
  ExpectBitwise(both->transform->LocalPosition(), Vector3::Zero());
}

TEST_F(CameraShakerTest, EnvelopeFadesInThenOut) {
  CameraShaker* s = MakeShaker("Main Camera");
  auto shake = s->ShakeOnce(1, 1, 0.5f, 0.5f);  // 30 frames in, 30 out
  EXPECT_EQ(shake->CurrentState(), CameraShakeInstance::State::FadingIn);
  w.Step(15);
  EXPECT_NEAR(shake->FadeLevel(), 0.5f, 1e-3f);
  w.Step(15);
  EXPECT_NEAR(shake->FadeLevel(), 1, 1e-6f);
  w.Step(15);
  EXPECT_EQ(shake->CurrentState(), CameraShakeInstance::State::FadingOut);
  EXPECT_NEAR(shake->FadeLevel(), 0.5f, 0.04f);
  w.Step(17);
  EXPECT_FALSE(shake->IsShaking());

  // Without a fade-in the shake starts at full strength and only fades out.
  auto sudden = s->ShakeOnce(1, 1, 0, 0.5f);
  w.Step();
  EXPECT_NEAR(sudden->FadeLevel(), 1 - 1.0f / 30, 1e-4f);
  sudden->StartFadeOut(0);
  w.Step();
  EXPECT_EQ(s->ActiveShakeCount(), 0);
  ExpectBitwise(s->transform->LocalPosition(), Vector3::Zero());
}

TEST_F(CameraShakerTest, MovingTheCameraWhileShakingSetsANewRestPose) {
  CameraShaker* s = MakeShaker("Main Camera", {0, 1, -10});
  s->ShakeOnce(3, 6, 0.1f, 0.3f);
  w.Step(5);
  s->transform->SetLocalPosition({4, 5, 6});  // a rig script places the camera mid-shake
  w.Step(30);
  EXPECT_EQ(s->ActiveShakeCount(), 0);
  ExpectBitwise(s->transform->LocalPosition(), {4, 5, 6});

  // Disabling mid-shake puts it back at once; it gets no late updates to do so later.
  s->ShakeOnce(3, 6, 0.1f, 0.3f);
  w.Step(5);
  s->SetEnabled(false);
  ExpectBitwise(s->transform->LocalPosition(), {4, 5, 6});
}
}  // namespace
