/*
 * Checks vector arithmetic, directions and interpolation on values small enough to work out by
 * hand. Near allows for rounding where roots or angles are involved, while EXPECT_EQ relies on the
 * vectors' own tolerant equality, which has a test of its own. Vector3 carries most of the cases;
 * Vector2 and Vector4 repeat the main rules for normalising and clamping.
 */
#include <gtest/gtest.h>

#include "math_expect.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

TEST(Vector3, NormalizedHandlesTinyAndZeroVectors) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -2}, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 0}},
      {{1e-6f, 0, 0}, {0, 0, 0}},  // below the 1e-5 cut-off
      {{2e-5f, 0, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(c.in.Normalized(), c.out)) << c.in.ToString();
    // Normalize changes the vector in place, so it works on a copy and must follow the same
    // cut-off as Normalized.
    Vector3 v = c.in;
    v.Normalize();
    EXPECT_TRUE(Near(v, c.out));
  }
}

TEST(Vector3, EqualityUsesSquaredDistanceTolerance) {
  // The squared distance is 2.5e-11 here and counts as equal; a difference of 0.001 squares to
  // 1e-6 and does not.
  EXPECT_EQ((Vector3{1, 2, 3}), (Vector3{1 + 5e-6f, 2, 3}));
  EXPECT_NE((Vector3{1, 2, 3}), (Vector3{1.001f, 2, 3}));
  EXPECT_EQ((Vector2{1, 2}), (Vector2{1, 2 + 5e-6f}));
  EXPECT_NE((Vector2{1, 2}), (Vector2{1, 2.001f}));
}

TEST(Vector3, AxesAreLeftHandedYUp) {
  // Swapping the operands would flip the sign, so the order is part of the convention.
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(-Vector3::Left(), Vector3::Right());
  EXPECT_EQ(-Vector3::Back(), Vector3::Forward());
  EXPECT_EQ(-Vector3::Down(), Vector3::Up());
}

TEST(Vector3, AnglesInDegrees) {
  struct Case {
    Vector3 from, to;
    float angle, signedAboutUp;
  } cases[] = {
      {Vector3::Forward(), Vector3::Right(), 90, 90},  // turning right about up is positive
      {Vector3::Forward(), Vector3::Left(), 90, -90},
      {Vector3::Forward(), {1, 0, 1}, 45, 45},
      {Vector3::Forward(), Vector3::Back(), 180, 180},
      {{0, 0, 5}, {0, 0, 2}, 0, 0},
      {Vector3::Zero(), Vector3::Right(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from.ToString() << c.to.ToString();
    // The sign says whether the turn agrees with the given axis: forward cross right points up, so
    // it is positive. Opposite vectors have a zero cross product, and that tie is expected as
    // +180.
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::Up()), c.signedAboutUp, 1e-3f);
  }
}

TEST(Vector3, LerpClampsAndLerpUnclampedExtrapolates) {
  Vector3 a{0, 0, 0}, b{10, -10, 2};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), (Vector3{2.5f, -2.5f, 0.5f}));
  EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
  // Unclamped, t = 2 goes twice the way from a to b; Lerp above stops at b.
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), (Vector3{20, -20, 4}));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 2}, 1.5f), (Vector2{4, 2}));
  EXPECT_EQ(Vector2::LerpUnclamped({0, 0}, {4, 2}, 1.5f), (Vector2{6, 3}));
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
  float h = std::sqrt(0.5f);
  struct Case {
    Vector3 a, b;
    float t;
    Vector3 expected;
  } cases[] = {
      {Vector3::Forward(), Vector3::Right() * 2, 0.5f, Vector3{h, 0, h} * 1.5f},
      {Vector3::Forward(), Vector3::Right(), 1.0f / 3, {0.5f, 0, std::sqrt(0.75f)}},
      {Vector3::Forward(), Vector3::Right(), 3, Vector3::Right()},  // t clamped
      {Vector3::Up() * 2, Vector3::Up() * 4, 0.5f, Vector3::Up() * 3},
      {Vector3::Zero(), Vector3::Right(), 0.5f, {0.5f, 0, 0}},
  };
  // Direction and length blend separately: halfway from forward to right * 2 is a 45 degree turn
  // with length 1.5. A third of 90 degrees is 30, giving sin 0.5 and cos sqrt(0.75). A zero vector
  // has no direction, so that row is a straight blend.
  for (const auto& c : cases) EXPECT_TRUE(Near(Vector3::Slerp(c.a, c.b, c.t), c.expected));

  // Opposite directions still turn through 90 degrees at the midpoint, keeping unit length.
  Vector3 mid = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
  EXPECT_NEAR(mid.Magnitude(), 1, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(mid, Vector3::Forward()), 90, 1e-2f);
  EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::Forward(), Vector3::Right(), 2), Vector3::Back()));
}

TEST(Vector3, ProjectionsReflectionAndClamping) {
  Vector3 v{3, 4, 5};
  // The axis need not be a unit vector: the dot product 8 over the squared length 4 gives 2, and 2
  // * (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project(v, {0, 2, 0}), (Vector3{0, 4, 0}));
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(v, {0, 3, 0}), (Vector3{3, 0, 5}));
  // With no normal there is nothing to remove, which matches the zero projection above.
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), (Vector3{1, 1, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2), (Vector3{0, 0, 2}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), (Vector3{0, 1, 0}));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
  EXPECT_EQ(Vector3::Min({1, 5, -2}, {2, 3, -1}), (Vector3{1, 3, -2}));
  EXPECT_EQ(Vector3::Max({1, 5, -2}, {2, 3, -1}), (Vector3{2, 5, -1}));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vector3{3, 0, 0}));
  // Only 1 unit remains, less than the step of 3, so it lands on the target.
  EXPECT_EQ(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3), (Vector3{10, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 2.5f), (Vector3{0, 1.5f, 2}));
}

TEST(Vector3, SmoothDampSettlesWithoutOvershoot) {
  Vector3 pos{0, 0, 0}, target{10, 0, 0}, velocity;
  for (int frame = 0; frame < 120; ++frame) {
    // The velocity is carried from frame to frame through the reference, so the same variable must
    // be passed each time. The 120 frames cover 2 s against a smoothing time of 0.3 s, with no
    // speed cap.
    pos = Vector3::SmoothDamp(pos, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
    ASSERT_LE(pos.x, 10.0f + 1e-4f);
  }
  EXPECT_TRUE(Near(pos, target, 0.05f));
}

TEST(Vector3, ToStringAndIndexing) {
  EXPECT_EQ((Vector3{1, 2, 3}).ToString(), "(1.00, 2.00, 3.00)");
  // 10.125 is exact in binary, so this is a true tie: it must round away from zero, where
  // half-to-even would print 10.12.
  EXPECT_EQ((Vector3{-0.5f, 10.125f, 0}).ToString(), "(-0.50, 10.13, 0.00)");
  Vector3 v{1, 2, 3};
  v[1] = 7;
  EXPECT_EQ(v[1], 7);
  v += {1, 1, 1};
  v *= 2;
  // (1, 7, 3) plus one each is (2, 8, 4), then doubled.
  EXPECT_EQ(v, (Vector3{4, 16, 8}));
  Log::SetStderr(false);
  LogCapture capture;
  // The cast selects the const operator[], which returns 0 for a bad index and logs an error.
  EXPECT_EQ(static_cast<const Vector3&>(v)[3], 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "out of range"));
  Log::SetStderr(true);
}

TEST(Vector2, BasicsMatchVector3Rules) {
  EXPECT_EQ((Vector2{3, 4}).Normalized(), (Vector2{0.6f, 0.8f}));
  EXPECT_EQ((Vector2{1e-6f, 0}).Normalized(), Vector2::Zero());
  EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5);
  EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11);
}

TEST(Vector4, FromVector3AndNormalize) {
  Vector4 p = Vector4::FromVector3({1, 2, 3}, 1);
  EXPECT_EQ(p, (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(p.XYZ(), (Vector3{1, 2, 3}));
  // All four components count towards the length, which is 2 here.
  EXPECT_EQ((Vector4{0, 0, 0, 2}).Normalized(), (Vector4{0, 0, 0, 1}));
  EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {2, 2, 2, 2}, 5), (Vector4{2, 2, 2, 2}));
}
