/*
 * Checks the scalar helpers in Mathf: angles, wrapping, rounding, interpolation, damping and
 * noise. Most tests compare single calls with worked values. SmoothDamp is different because it
 * keeps its state in the caller's velocity variable, so it is run frame by frame. The noise test
 * samples a grid and checks bounds and smoothness instead of exact values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/mathf.h"

TEST(Mathf, AngleHelpersTakeTheShortWay) {
  // Differences fall above -180 and up to 180 inclusive. From 10 to 350 is 340, which becomes -20,
  // and 540 wraps to 180 rather than -180.
  struct Case {
    float current, target, delta;
  } cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {0, -190, 170}, {720, 45, 45}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
  // The result isn't wrapped back below 360: 350 plus half of the 20 degree difference is 360.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2), 370, 1e-4f);  // t clamped to 1
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  // The step of 50 covers the remaining 20 degrees, so the target comes back as it was given, 10
  // and not 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
}

TEST(Mathf, RepeatPingPongAndClamp) {
  // Repeat wraps into the range from 0 up to but excluding length, so -1 with length 3 gives 2 and
  // 3 gives 0. PingPong runs back instead: 4 goes up to 3 and returns to 2.
  struct Case {
    float t, length, repeat, pingPong;
  } cases[] = {{7, 3, 1, 1}, {-1, 3, 2, 1}, {4, 3, 1, 2}, {3, 3, 0, 3}, {0.5f, 2, 0.5f, 0.5f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
  }
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1);  // mixed float/int arguments pick the float version
  EXPECT_EQ(Mathf::Clamp(-3, 0, 10), 0);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0);
  EXPECT_EQ(Mathf::Max(2.5f, 1), 2.5f);
  EXPECT_EQ(Mathf::Min(3, 7), 3);
  // The smallest int has no positive counterpart, so the result saturates at the largest int.
  EXPECT_EQ(Mathf::Abs(-2147483647 - 1), 2147483647);
}

TEST(Mathf, RoundingHalvesToEven) {
  struct Case {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. FormatNumber rounds 2.5 to
    // 3, so the two aren't interchangeable.
    float in;
    int round, floor, ceil;
  } cases[] = {{2.5f, 2, 2, 3}, {3.5f, 4, 3, 4}, {-2.5f, -2, -3, -2}, {1.4f, 1, 1, 2}, {-0.5f, 0, -1, 0}, {7, 7, 7, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.round)) << c.in;
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
  }
  // Garbage in must not be undefined behaviour.
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
  // 1e20 is far outside the int range and saturates at the largest int.
  EXPECT_EQ(Mathf::FloorToInt(1e20f), 2147483647);
}

TEST(Mathf, InterpolationHelpers) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 5), 20);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
  // A reversed range works too: (12 - 20) / (10 - 20) = 0.8. The next line has equal ends and
  // expects 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // The smooth curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, scaled by 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  // A full step would reach 12, so the move stops at the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
  EXPECT_TRUE(Mathf::Approximately(1, 1 + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0, 0));
  EXPECT_FALSE(Mathf::Approximately(1, 1.0001f));
  EXPECT_FALSE(Mathf::Approximately(0, 1e-30f));
  EXPECT_FLOAT_EQ(180 * Mathf::Deg2Rad, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
  // SmoothDamp updates velocity through its argument, so the same variable must be passed on every
  // frame and reset whenever the position restarts.
  float pos = 0, velocity = 0;
  float previous = pos;
  for (int frame = 0; frame < 180; ++frame) {
    pos = Mathf::SmoothDamp(pos, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
    ASSERT_GE(pos, previous);
    ASSERT_LE(pos, 10);
    previous = pos;
  }
  EXPECT_NEAR(pos, 10, 1e-2f);

  pos = 0, velocity = 0;
  for (int frame = 0; frame < 30; ++frame) {
    float before = pos;
    pos = Mathf::SmoothDamp(pos, 100, velocity, 0.1f, 5, 1.0f / 60);
    // A limit of 5 units per second allows 5 / 60, about 0.083, per frame; the small extra is room
    // for float rounding.
    ASSERT_LE(pos - before, 5.0f / 60 + 1e-4f);
  }
}

TEST(Mathf, PerlinNoiseIsSmoothBoundedAndRepeatable) {
  // The extremes start reversed so that the samples pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      // The fractional steps land mostly between whole coordinates, and the offset of -7 brings in
      // negative x.
      float x = i * 0.137f - 7, y = j * 0.091f + 3;
      float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0);
      ASSERT_LE(n, 1);
      // A shift of 0.001 may change the noise by less than 0.01, which catches jumps between
      // neighbouring cells.
      ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 0.001f, y) - n), 0.01f);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  EXPECT_LT(lo, 0.25f);  // actually varies over the field
  EXPECT_GT(hi, 0.75f);
  EXPECT_EQ(Mathf::PerlinNoise(12.3f, -4.5f), Mathf::PerlinNoise(12.3f, -4.5f));
  // A NaN coordinate gives 0, keeping the result in range.
  EXPECT_EQ(Mathf::PerlinNoise(NAN, 1), 0);
}
