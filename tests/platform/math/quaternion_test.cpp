/*
 * Checks rotation maths against hand-worked vectors: a test builds a Quaternion one way, then
 * applies it to a direction, reads it back as angles, or compares it with the same turn built
 * another way. Vectors are compared with Near and turns with SameRotation, while EXPECT_EQ uses
 * the quaternion's own equality, under which q and -q differ. The random round trip seeds the
 * shared generator before it draws and unseeds it at the end, and the zero-vector LookRotation
 * check mutes stderr around a warning it expects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math_expect.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"

TEST(Quaternion, EulerAppliesZThenXThenY) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},  // pitch 90 looks straight down
      {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw 90 turns right
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
      {{90, 90, 0}, Vector3::Right(), Vector3::Back()},   // x leaves right alone, then y turns it
      {{0, 90, 90}, Vector3::Right(), Vector3::Up()},     // z before y: right -> up, y keeps up
      {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // z before x: right -> up -> forward
      {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << "Euler" << c.euler.ToString();
    // The rightmost factor acts first, so y * x * z means z, then x, then y. Comparing whole
    // rotations catches an order mistake that a single probe vector can miss when it lies on one
    // of the turning axes.
    Quaternion composed = Quaternion::Euler(0, c.euler.y, 0) * Quaternion::Euler(c.euler.x, 0, 0) *
                          Quaternion::Euler(0, 0, c.euler.z);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(c.euler), composed));
  }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, expected;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 0, -0.001f}, {0, 0, 359.999f}},
      {{100, 0, 0}, {80, 180, 180}},  // pitch beyond 90 flips yaw and roll
      {{45, 190, 270}, {45, 190, 270}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The angles come back in one canonical form, not as they went in: a pitch of 100 tips past
    // straight down, which equals a pitch of 80 with yaw and roll both turned by 180.
    Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    EXPECT_TRUE(Near(e, c.expected, 2e-3f)) << "from " << c.in.ToString();
  }
  // Straight up/down loses one degree of freedom but must still describe the same rotation.
  for (Vector3 gimbal : {Vector3{90, 30, 0}, Vector3{-90, 10, 20}, Vector3{90, 0, 45}}) {
    // At pitch 90 yaw and roll turn about the same line and only their difference counts, so {90,
    // 30, 0} and {90, 0, 330} are one rotation. Hence the rotations are compared, not the angles.
    Quaternion q = Quaternion::Euler(gimbal);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 0.01)) << gimbal.ToString();
  }
}

TEST(Quaternion, EulerAnglesRoundTripForRandomRotations) {
  // A fixed seed gives the same 500 rotations on each run, so a failure can be reproduced.
  RandomSeeding::Seed(99);
  for (int i = 0; i < 500; ++i) {
    Quaternion q = Random::Rotation();
    Vector3 e = q.EulerAngles();
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f);
      // The upper bound is strict. A tiny negative angle such as -1e-6 plus 360 rounds to exactly
      // 360 in float, and that must still be folded to 0.
      ASSERT_LT(e[k], 360.0f);
    }
    ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.01)) << e.ToString();
  }
  RandomSeeding::Unseed();
}

TEST(Quaternion, AngleAxisAndBack) {
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::Forward(), Vector3::Right()));  // axis normalised
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Right()) * Vector3::Forward(), Vector3::Down()));
  // A zero axis gives no direction to turn about, so the result is no rotation whatever the angle.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());

  float angle;
  Vector3 axis;
  // The axis has length 1.414; it comes back with length 1 and leaves the angle at 70.
  Quaternion::AngleAxis(70, {1, 1, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.Normalized()));
  // No turn has no axis of its own, so right stands in. Both variables still hold the 70 degree
  // result, which proves that both are overwritten.
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(axis, Vector3::Right());
}

TEST(Quaternion, LookRotation) {
  struct Case {
    Vector3 forward, up, expectUp;
  } cases[] = {
      {Vector3::Right(), Vector3::Up(), Vector3::Up()},
      {Vector3::Back(), Vector3::Up(), Vector3::Up()},
      {{1, 0, 1}, Vector3::Up(), Vector3::Up()},
      {Vector3::Forward(), Vector3::Right(), Vector3::Right()},  // rolled onto its side
      {{0, 1, 1}, Vector3::Up(), Vector3{0, 1, -1}.Normalized()},  // up is re-orthogonalised
  };
  for (const auto& c : cases) {
    // Forward is kept and up is only a hint. For {0, 1, 1}, taking the forward part out of up (0,
    // 1, 0) leaves (0, 0.5, -0.5), which normalises to the expected up.
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized())) << c.forward.ToString();
    EXPECT_TRUE(Near(q * Vector3::Up(), c.expectUp)) << c.forward.ToString();
  }
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Back()).EulerAngles(), {0, 180, 0}, 1e-3f));
  // Looking along the up vector has no unique roll; forward must still point the right way.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(), Vector3::Down()));

  Log::SetStderr(false);
  // The capture must exist before the call whose warning it is to record.
  LogCapture capture;
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "LookRotation"));
  Log::SetStderr(true);
}

TEST(Quaternion, FromToRotation) {
  struct Case {
    Vector3 from, to;
  } cases[] = {
      {Vector3::Forward(), Vector3::Right()}, {Vector3::Up(), {0, 0, 3}}, {{1, 2, 3}, {-3, 0.5f, 2}},
      {Vector3::Forward(), Vector3::Back()},  // opposite: any half turn will do
      {Vector3::Up(), Vector3::Down()},       {Vector3::Right(), Vector3::Right() * 4},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // Opposite vectors have a zero cross product and so no natural axis; the length check shows
    // that a proper unit rotation still comes out.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-4f);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << c.from.ToString() << c.to.ToString();
  }
  // Shortest arc: forward to right is a 90 degree yaw, not some roundabout turn.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
                           Quaternion::AngleAxis(90, Vector3::Up())));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
  Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up()), pitch = Quaternion::AngleAxis(90, Vector3::Right());
  // Pitch takes forward to down, which lies on the yaw axis and stays there. In the swapped
  // product below, yaw gives right, which lies on the pitch axis.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));
  Vector3 v{1, 2, 3};
  EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
}

TEST(Quaternion, InverseUndoes) {
  Quaternion q = Quaternion::Euler(30, 60, -20);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{4, -1, 2}), {4, -1, 2}));
}

TEST(Quaternion, SlerpLerpAndRotateTowards) {
  Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(90, Vector3::Up());
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up())));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.5f), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::AngleAxis(180, Vector3::Up())));
  // By symmetry a straight blend agrees with Slerp at the midpoint, so 45 degrees holds here; at
  // other values of t inside the range the two generally differ.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -3), a));
  // 350 degrees about up is 10 degrees the other way: the short arc passes through -5.
  Quaternion far = Quaternion::AngleAxis(350, Vector3::Up());
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, far, 0.5f), Quaternion::AngleAxis(-5, Vector3::Up())));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, far, 0.5f), Quaternion::AngleAxis(-5, Vector3::Up())));

  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::AngleAxis(60, Vector3::Right())), 60, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(a, far), 10, 1e-2f);
  EXPECT_EQ(Quaternion::Angle(b, b), 0);
  // The last argument is the largest step in degrees: 30 of the 90 are covered, while 200 stops at
  // b.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::AngleAxis(30, Vector3::Up())));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 200), b));
}

TEST(Quaternion, EqualityAndNormalized) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q, q);
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
  EXPECT_NE(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));  // same rotation, but not "equal"
  EXPECT_EQ((Quaternion{0, 0, 0, 2}).Normalized(), Quaternion::Identity());
  // Zero length cannot be divided out, so the identity is returned.
  EXPECT_EQ((Quaternion{0, 0, 0, 0}).Normalized(), Quaternion::Identity());
}
