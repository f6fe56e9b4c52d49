/*
 * Checks the shared Random functions and the separate SystemRandom generators for bounds,
 * repeatability and exact output. The fixture seeds through RandomSeeding before each test and
 * unseeds afterwards. Calling Seed again restarts both the Random stream and the series of seeds
 * given to default-constructed SystemRandom objects, so the order of draws and constructions
 * matters. A SystemRandom with an explicit seed repeats its sequence from that seed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/log/log.h"
#include "platform/math/random.h"

namespace {

// Every test starts from a fixed seed and leaves the engine unseeded again.
class RandomTest : public testing::Test {
 protected:
  void SetUp() override { RandomSeeding::Seed(1234); }
  void TearDown() override { RandomSeeding::Unseed(); }
};

// Takes the generator by reference, so each call moves it on and a second call would continue the
// sequence.
std::vector<int> Draw(SystemRandom& r, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(r.Next());
  return v;
}

}  // namespace

TEST_F(RandomTest, FloatRangeIncludesBothEndsInEitherOrder) {
  for (auto [a, b] : {std::pair{2.0f, 5.0f}, std::pair{5.0f, 2.0f}, std::pair{-1.0f, 1.0f}}) {
    for (int i = 0; i < 2000; ++i) {
      float v = Random::Range(a, b);
      ASSERT_GE(v, std::min(a, b));
      ASSERT_LE(v, std::max(a, b));
    }
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  // Each starts at the opposite end, so the draws pull them outwards. Among 5000 draws, missing
  // the lowest or highest hundredth is practically impossible.
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

TEST_F(RandomTest, IntRangeExcludesUpperBoundAndFlipsForReversedBounds) {
  struct Case {
    int a, b;
    std::set<int> values;
  } cases[] = {
      {0, 3, {0, 1, 2}},
      {3, 0, {1, 2, 3}},  // reversed: (b, a]
      {-2, 2, {-2, -1, 0, 1}},
      {5, 5, {5}},
      {7, 6, {7}},
  };
  for (const auto& c : cases) {
    std::set<int> seen;
    // With at most four possible values, 500 draws practically surely hit each one, so set
    // equality finds missing values as well as forbidden ones. For 7 and 6 the range (6, 7] holds
    // only 7.
    for (int i = 0; i < 500; ++i) seen.insert(Random::Range(c.a, c.b));
    EXPECT_EQ(seen, c.values) << c.a << ".." << c.b;
  }
  for (int i = 0; i < 100; ++i) {
    // The span here is 2^32 - 1, too wide for an int, so computing it as b - a in int would
    // overflow.
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    int w = Random::Range(INT_MAX, INT_MIN);
    ASSERT_GT(w, INT_MIN);
  }
}

TEST_F(RandomTest, GeometricSamplesStayInShape) {
  for (int i = 0; i < 1000; ++i) {
    ASSERT_LE(Random::InsideUnitSphere().Magnitude(), 1.0f + 1e-6f);
    ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(Random::InsideUnitCircle().Magnitude(), 1.0f + 1e-6f);
    Quaternion q = Random::Rotation();
    // The dot product of q with itself is its squared length.
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Points on the sphere spread over both hemispheres of every axis.
  Vector3 sum;
  // Even directions cancel to a mean length of about 1 / sqrt(2000) = 0.022, whereas points from a
  // single hemisphere would average about 0.5.
  for (int i = 0; i < 2000; ++i) sum += Random::OnUnitSphere();
  EXPECT_LT((sum / 2000).Magnitude(), 0.1f);
}

TEST_F(RandomTest, SeedingMakesRunsRepeatable) {
  auto run = [] {
    std::vector<float> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0.0f, 100.0f));
    v.push_back(static_cast<float>(Random::Range(0, 1000)));
    return v;
  };
  RandomSeeding::Seed(42);
  auto first = run();
  RandomSeeding::Seed(42);
  EXPECT_EQ(run(), first);
  // InitState and Seed with the same number must start the same stream.
  Random::InitState(42);
  EXPECT_EQ(run(), first);
  RandomSeeding::Seed(43);
  EXPECT_NE(run(), first);
}

TEST_F(RandomTest, EachSeededSystemRandomGetsItsOwnRepeatableSeed) {
  EXPECT_TRUE(RandomSeeding::IsSeeded());
  RandomSeeding::Seed(7);
  SystemRandom a, b;
  auto seqA = Draw(a, 8), seqB = Draw(b, 8);
  EXPECT_NE(seqA, seqB);  // two made in a row differ
  RandomSeeding::Seed(7);
  // Construction order counts: a2 takes the first seed after the reseed, as a did, and b2 the
  // second.
  SystemRandom a2, b2;
  EXPECT_EQ(Draw(a2, 8), seqA);  // and the run repeats
  EXPECT_EQ(Draw(b2, 8), seqB);

  std::set<std::vector<int>> distinct;
  for (int i = 0; i < 200; ++i) {
    SystemRandom r;
    distinct.insert(Draw(r, 2));
  }
  EXPECT_EQ(distinct.size(), 200u);

  RandomSeeding::Unseed();
  EXPECT_FALSE(RandomSeeding::IsSeeded());
  SystemRandom c, d;
  EXPECT_NE(Draw(c, 8), Draw(d, 8));  // clock seeding still separates generators
}

TEST_F(RandomTest, SystemRandomWithExplicitSeed) {
  SystemRandom a(5), b(5), c(6);
  auto seq = Draw(a, 10);
  EXPECT_EQ(Draw(b, 10), seq);
  EXPECT_NE(Draw(c, 10), seq);
  // Pinned output: the generators are fully specified, so a recorded replay must play back the
  // same on every compiler and standard library. Changing these numbers breaks old replays.
  SystemRandom pinned(12345);
  EXPECT_EQ(Draw(pinned, 3), (std::vector<int>{1043677452, 2050743506, 110035273}));
  // This continues after the three draws above, so adding or removing a draw there changes the
  // value. Range below likewise depends on Value having been drawn first.
  EXPECT_DOUBLE_EQ(pinned.NextDouble(), 0.048340114836345816);
  RandomSeeding::Seed(42);
  EXPECT_FLOAT_EQ(Random::Value(), 0.083862968f);
  EXPECT_EQ(Random::Range(0, 1000), 102);
}

TEST_F(RandomTest, SystemRandomRangesAndErrors) {
  SystemRandom r(99);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_GE(r.Next(), 0);
    int v = r.Next(-3, 2);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 2);
    seen.insert(v);
    int m = r.Next(10);
    ASSERT_GE(m, 0);
    ASSERT_LT(m, 10);
    double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    int wide = r.Next(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1}));
  // Equal bounds leave an empty range, and the lower bound is returned.
  EXPECT_EQ(r.Next(4, 4), 4);
  EXPECT_EQ(r.Next(0), 0);

  Log::SetStderr(false);
  LogCapture capture;
  EXPECT_EQ(r.Next(5, 3), 5);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "SystemRandom.Next: minValue is greater than maxValue"));
  // A negative maximum gives 0 and logs too, bringing the count to two with the reversed bounds
  // above.
  EXPECT_EQ(r.Next(-1), 0);
  EXPECT_EQ(capture.Count("SystemRandom.Next"), 2);
  Log::SetStderr(true);
}
