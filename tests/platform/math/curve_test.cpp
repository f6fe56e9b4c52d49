#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/math/curve.h"

TEST(AnimationCurve, FactoriesEvaluate) {
  struct Case {
    AnimationCurve curve;
    float t, expected;
  } cases[] = {
      {AnimationCurve::Linear(0, 0, 2, 10), 1, 5},
      {AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
      {AnimationCurve::Linear(0, 0, 2, 10), -1, 0},  // held before the first key
      {AnimationCurve::Linear(0, 0, 2, 10), 3, 10},  // held after the last key
      {AnimationCurve::Linear(1, 5, 3, 1), 2.5f, 2},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {AnimationCurve::EaseInOut(0, 10, 2, 20), 1.5f, 18.4375f},
      {AnimationCurve::Constant(0, 1, 7), 0.3f, 7},
      {AnimationCurve::Constant(0, 1, 7), 5, 7},
      {AnimationCurve::Linear(2, 4, 2, 9), 10, 4},  // zero-length range collapses to one key
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.t;
}

TEST(AnimationCurve, HermiteUsesTangentsScaledBySegmentLength) {
  // h10(0.5) = 0.125: the leaving slope contributes 0.125 * dt * slope at the midpoint.
  AnimationCurve unit{Keyframe{0, 0, 0, 2}, Keyframe{1, 0, 0, 0}};
  EXPECT_NEAR(unit.Evaluate(0.5f), 0.25f, 1e-6f);
  AnimationCurve wide{Keyframe{0, 0, 0, 1}, Keyframe{2, 0, 0, 0}};
  EXPECT_NEAR(wide.Evaluate(1), 0.25f, 1e-6f);
  // h11(0.5) = -0.125 for the arriving slope.
  AnimationCurve arriving{Keyframe{0, 0, 0, 0}, Keyframe{1, 0, 4, 0}};
  EXPECT_NEAR(arriving.Evaluate(0.5f), -0.5f, 1e-6f);
  // Three keys: each segment uses its own pair.
  AnimationCurve three{Keyframe{0, 0, 0, 1}, Keyframe{1, 1, 1, -1}, Keyframe{3, -1, -1, 0}};
  EXPECT_NEAR(three.Evaluate(1), 1, 1e-6f);
  EXPECT_NEAR(three.Evaluate(2), 0, 1e-6f);  // straight line of slope -1 through (1, 1)
}

TEST(AnimationCurve, InfiniteTangentHoldsValue) {
  float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step{Keyframe{0, 1, 0, inf}, Keyframe{1, 5, 0, 0}};
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurve, EdgeCases) {
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
  EXPECT_EQ((AnimationCurve{Keyframe{3, 8}}).Evaluate(-100), 8);
  AnimationCurve unsorted;
  unsorted.keys = {Keyframe{2, 10, 5, 5}, Keyframe{0, 0, 5, 5}};  // filled directly, out of order
  EXPECT_NEAR(unsorted.Evaluate(1), 5, 1e-5f);
  EXPECT_NEAR(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(NAN), 0, 0);
}

TEST(AnimationCurve, AddAndRemoveKeys) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(Keyframe{1, 10}), 0);
  EXPECT_EQ(c.AddKey(Keyframe{0, 5}), 0);
  EXPECT_EQ(c.AddKey(Keyframe{2, 7}), 2);
  EXPECT_EQ(c.AddKey(Keyframe{1, 99}), -1);  // a key already sits at t = 1
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c.keys[1].value, 10);

  // A key added by time/value gets a smooth slope, so a straight line stays straight.
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 2);
  EXPECT_EQ(line.AddKey(1, 1), 1);
  EXPECT_FLOAT_EQ(line.keys[1].inTangent, 1);
  EXPECT_NEAR(line.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 1.5f, 1e-5f);

  Log::SetStderr(false);
  LogCapture capture;
  c.RemoveKey(5);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "RemoveKey"));
  Log::SetStderr(true);
  c.RemoveKey(0);
  EXPECT_EQ(c.Length(), 2);
  EXPECT_EQ(c.keys[0].time, 1);
}
