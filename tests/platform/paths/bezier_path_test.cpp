// Path queries against hand-computed values on a straight path and a quarter circle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/paths/bezier_path.h"
#include "platform/paths/path_follower.h"
#include "support/test_world.h"

namespace {
constexpr float kPi = 3.14159265358979f;
// Handle length that makes a cubic Bezier follow a quarter circle to within 0.03 %.
constexpr float kCircleHandle = 0.5522847f;
constexpr float kRadius = 10;
constexpr float kArc = kPi * kRadius / 2;

std::filesystem::path Fixtures() { return std::filesystem::path(RUNCUBE_SOURCE_DIR) / "tests/platform/paths/fixtures/data"; }

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class BezierPathTest : public ::testing::Test {
 protected:
  BezierPath* MakePath(std::vector<BezierAnchor> anchors) {
    auto* p = w.NewScene().CreateObject("Ground")->AddComponent<BezierPath>();
    p->anchors = std::move(anchors);
    return p;
  }
  // 10 units along +z, no handles.
  BezierPath* Straight() { return MakePath({{{0, 0, 0}, {}, {}}, {{0, 0, 10}, {}, {}}}); }
  // From the origin heading +z, turning right about the centre (10, 0, 0) to (10, 0, 10) heading +x.
  BezierPath* QuarterCircle() {
    const float h = kCircleHandle * kRadius;
    return MakePath({{{0, 0, 0}, {}, {0, 0, h}}, {{kRadius, 0, kRadius}, {-h, 0, 0}, {}}});
  }
  // Point and rotation of the ideal quarter circle at arc length s.
  static Vector3 CirclePoint(float s) {
    const float phi = s / kRadius;
    return {kRadius - kRadius * std::cos(phi), 0, kRadius * std::sin(phi)};
  }
  // Looking along the tangent with the sideways normal −(tangent × up) as up: yaw φ, roll 270°.
  static Quaternion CircleRotation(float s) { return Quaternion::Euler(0, s / kRadius * 180 / kPi, 270); }

  TestWorld w;
};

struct EndCase {
  EndOfPathInstruction end;
  float distance;
  float expected;  // distance actually reached along the path
};

TEST_F(BezierPathTest, StraightPathMatchesHandValuesForEveryEndBehaviour) {
  BezierPath* p = Straight();
  EXPECT_NEAR(p->Length(), 10, 1e-4f);
  EXPECT_NEAR(p->GetClosestDistanceAlongPath({3, 5, 4}), 4, 1e-4f);
  EXPECT_NEAR(p->GetClosestDistanceAlongPath({0, 0, -5}), 0, 1e-4f);
  EXPECT_NEAR(p->GetClosestDistanceAlongPath({1, 0, 12}), 10, 1e-4f);
  ExpectNear(p->GetClosestPointOnPath({3, 5, 4}), {0, 0, 4}, 1e-4f, "closest point");

  // Along +z the normal is −(forward × up) = +x: the path's rotation rolls up onto the right.
  const Quaternion expectedRotation = Quaternion::Euler(0, 0, 270);
  const EndCase cases[] = {
      {EndOfPathInstruction::Loop, 13, 3},    {EndOfPathInstruction::Loop, -2, 8},
      {EndOfPathInstruction::Loop, 33, 3},    {EndOfPathInstruction::Reverse, 13, 7},
      {EndOfPathInstruction::Reverse, -2, 2}, {EndOfPathInstruction::Reverse, 33, 7},
      {EndOfPathInstruction::Stop, 13, 10},   {EndOfPathInstruction::Stop, -2, 0},
      {EndOfPathInstruction::Stop, 4.5f, 4.5f},
  };
  for (const EndCase& c : cases) {
    const std::string what = "end " + std::to_string(static_cast<int>(c.end)) + " at " + std::to_string(c.distance);
    ExpectNear(p->GetPointAtDistance(c.distance, c.end), {0, 0, c.expected}, 1e-3f, what);
    ExpectNear(p->GetDirectionAtDistance(c.distance, c.end), {0, 0, 1}, 1e-4f, what);
    const Quaternion r = p->GetRotationAtDistance(c.distance, c.end);
    EXPECT_LT(Quaternion::Angle(r, expectedRotation), 0.1f) << what;
    ExpectNear(r * Vector3::Up(), {1, 0, 0}, 1e-4f, what);
  }
}

TEST_F(BezierPathTest, QuarterCircleMatchesHandValuesForEveryEndBehaviour) {
  BezierPath* p = QuarterCircle();
  EXPECT_NEAR(p->Length(), kArc, 0.01f);
  // Inside and outside the arc, at 30° and 60° round from the start.
  const float c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  EXPECT_NEAR(p->GetClosestDistanceAlongPath({kRadius - 5 * c30, 0, 5 * s30}), kRadius * kPi / 6, 0.02f);
  EXPECT_NEAR(p->GetClosestDistanceAlongPath({kRadius - 15 * s30, 3, 15 * c30}), kRadius * kPi / 3, 0.02f);
  ExpectNear(p->GetClosestPointOnPath({kRadius - 15 * s30, 0, 15 * c30}), CirclePoint(kRadius * kPi / 3), 0.01f,
             "closest point");

  const EndCase cases[] = {
      {EndOfPathInstruction::Loop, kArc + 2, 2},          {EndOfPathInstruction::Loop, -3, kArc - 3},
      {EndOfPathInstruction::Reverse, kArc + 2, kArc - 2}, {EndOfPathInstruction::Reverse, -3, 3},
      {EndOfPathInstruction::Stop, kArc + 2, kArc},        {EndOfPathInstruction::Stop, -3, 0},
      {EndOfPathInstruction::Stop, kRadius * kPi / 6, kRadius * kPi / 6},
  };
  for (const EndCase& c : cases) {
    const std::string what = "end " + std::to_string(static_cast<int>(c.end)) + " at " + std::to_string(c.distance);
    ExpectNear(p->GetPointAtDistance(c.distance, c.end), CirclePoint(c.expected), 0.02f, what);
    EXPECT_LT(Quaternion::Angle(p->GetRotationAtDistance(c.distance, c.end), CircleRotation(c.expected)), 0.5f)
        << what;
  }
}

TEST_F(BezierPathTest, QueriesFollowTheObjectAndEditedAnchors) {
  BezierPath* p = Straight();
  p->transform->SetPosition({100, 0, 0});
  p->transform->SetRotation(Quaternion::Euler(0, 90, 0));  // local +z becomes world +x
  EXPECT_NEAR(p->Length(), 10, 1e-4f);
  ExpectNear(p->GetPointAtDistance(5), {105, 0, 0}, 1e-3f, "moved");
  EXPECT_NEAR(p->GetClosestDistanceAlongPath({107, 3, 1}), 7, 1e-3f);
  ExpectNear(p->GetRotationAtDistance(5) * Vector3::Up(), {0, 0, -1}, 1e-4f, "normal turns with the path");

  p->transform->SetPosition({0, 0, 0});
  ExpectNear(p->GetPointAtDistance(5), {5, 0, 0}, 1e-3f, "moved back");

  p->anchors[1].position = {0, 0, 20};
  EXPECT_NEAR(p->Length(), 20, 1e-3f);
  p->closed = true;  // there and back again
  EXPECT_NEAR(p->Length(), 40, 1e-3f);
  ExpectNear(p->GetPointAtDistance(45), {5, 0, 0}, 1e-3f, "closed loop wraps");
}

TEST_F(BezierPathTest, TooFewAnchorsIsAPointWithAWarning) {
  BezierPath* p = MakePath({{{1, 2, 3}, {}, {}}});
  EXPECT_EQ(p->Length(), 0);
  ExpectNear(p->GetPointAtDistance(5, EndOfPathInstruction::Loop), {1, 2, 3}, 1e-6f, "single anchor");
  EXPECT_EQ(p->GetClosestDistanceAlongPath({9, 9, 9}), 0);
  EXPECT_EQ(w.log().Count("needs at least two anchors"), 1);
  p->anchors.clear();
  EXPECT_EQ(p->Length(), 0);
  ExpectNear(p->GetPointAtDistance(1), {0, 0, 0}, 1e-6f, "no anchors");
}

// On a long path that winds back close to itself, the closest point is the nearest of all the
// path's points, wherever the query is, as a walk along the whole path finds it.
TEST_F(BezierPathTest, TheClosestPointOfALongWindingPathIsTheNearestOfAll) {
  std::vector<BezierAnchor> anchors;
  for (int i = 0; i <= 12; ++i) {
    const float z = i * 40.0f;
    const float x = (i % 2 ? 1 : -1) * 30.0f;
    anchors.push_back({{x, 0, z}, {0, 0, -30}, {0, 0, 30}});
  }
  BezierPath* path = MakePath(anchors);
  const float length = path->Length();
  std::vector<Vector3> walk;
  for (float d = 0; d <= length; d += 0.05f) walk.push_back(path->GetPointAtDistance(d, EndOfPathInstruction::Stop));
  SystemRandom random(7);
  for (int q = 0; q < 200; ++q) {
    const Vector3 p(static_cast<float>(random.Next(-60, 60)), static_cast<float>(random.Next(-5, 5)),
                    static_cast<float>(random.Next(-20, 500)));
    const float found = Vector3::Distance(path->GetClosestPointOnPath(p), p);
    float nearest = 1e9f;
    for (const Vector3& w : walk) nearest = std::min(nearest, Vector3::Distance(w, p));
    EXPECT_LE(found, nearest + 0.01f) << "query " << q;
    const float along = path->GetClosestDistanceAlongPath(p);
    EXPECT_NEAR(Vector3::Distance(path->GetPointAtDistance(along, EndOfPathInstruction::Stop), p), found, 0.01f);
  }
}

TEST(PathFollowerTest, SceneDataDrivesTheFollowerAlongThePath) {
  TestWorld w(Fixtures());
  ASSERT_TRUE(w.Load("PathFollow"));
  SceneObject* npc = w.scene().Find("NPC_cube");
  auto* follower = npc->GetComponent<PathFollower>();
  ASSERT_TRUE(follower->path);
  w.Step(60);  // 1 s at 2 units/s
  ExpectNear(npc->transform.Position(), {0, 1, 2}, 1e-3f, "after 1 s");
  EXPECT_LT(Quaternion::Angle(npc->transform.Rotation(), Quaternion::Euler(0, 0, 270)), 0.1f);
  w.Step(300);  // 12 units travelled: bounced back from the end at 10
  EXPECT_NEAR(follower->distanceTravelled, 12, 1e-3f);
  ExpectNear(npc->transform.Position(), {0, 1, 8}, 1e-3f, "after 6 s");

  follower->SetEnabled(false);
  w.Step(30);
  ExpectNear(npc->transform.Position(), {0, 1, 8}, 1e-3f, "disabled stays put");

  Destroy(w.scene().Find("Ground"));
  w.Step();  // destruction lands at the end of the frame
  follower->SetEnabled(true);
  w.Step(2);
  ExpectNear(npc->transform.Position(), {0, 1, 8}, 1e-3f, "path gone");
  EXPECT_EQ(w.log().Count("has no path to follow"), 1);
}
}  // namespace
