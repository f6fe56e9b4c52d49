// The two shipped scenes apart from the courses, loaded by name as --scene loads them: the
// mouse-look sandbox and the testbed of the velocity body under the alternate managers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/rigid_body.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

SceneObject* Player() { return SceneObject::FindWithTag("Player"); }

// Only root objects are looked at, so a bullet placed under a parent object would not be counted.
std::vector<SceneObject*> Bullets(TestWorld& w) {
  std::vector<SceneObject*> found;
  for (Transform* r : w.scene().Roots())
    if (r->Owner()->CompareTag("Bullet")) found.push_back(r->Owner());
  return found;
}

TEST(TestScenes, TheSandboxWalksWhereTheMouseTurnsAndFiresWithJ) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  ASSERT_TRUE(w.Load("Sandbox"));
  w.Step(5);
  SceneObject* body = Player();
  ASSERT_NE(body, nullptr);
  const Vector3 start = body->transform.Position();
  // The yaw turns forward from +z to +x. The frame after it lets the turn take effect before W
  // goes down, so none of the walk is made along the old heading.
  input.MouseDelta(90, 0);  // a quarter turn to the right
  w.Step();
  input.PressKey("w");
  w.StepSeconds(1);
  input.ReleaseKey("w");
  const Vector3 walked = body->transform.Position() - start;
  EXPECT_GT(walked.x, 3) << "forward now faces +x";
  EXPECT_LT(std::abs(walked.z), 0.5f);

  // No bullet may exist before the tap, so the single one counted three frames later can only come
  // from J.
  ASSERT_TRUE(Bullets(w).empty());
  input.Tap("j");
  w.Step(3);
  const std::vector<SceneObject*> shots = Bullets(w);
  ASSERT_EQ(shots.size(), 1u);
  const Vector3 v = shots[0]->GetComponent<RigidBody>()->Velocity();
  EXPECT_GT(v.x, 10) << "flies where the camera looks, to +x";
  // The limit is relative to the speed: at v.x = 20 the sideways part must stay under 2, which is
  // within about 6 degrees of +x.
  EXPECT_LT(std::abs(v.z), 0.1f * v.x);
  EXPECT_EQ(w.log().First(LogLevel::Error), nullptr);
}

TEST(TestScenes, TheTestbedHoldsTheBodyUntilANewJAndThenDrivesIt) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  ASSERT_TRUE(w.Load("ManagerTestbed"));
  // A whole second passes with no key touched, so any drift of the body shows up in the z check
  // below.
  w.StepSeconds(1);
  SceneObject* body = Player();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->transform.Position().z, 0, 0.05f) << "held still before J";
  input.Tap("j");
  input.PressKey("a");
  w.StepSeconds(1);
  EXPECT_GT(body->transform.Position().z, 5);
  EXPECT_LT(body->transform.Position().x, -1) << "A steers left";
  EXPECT_EQ(w.log().First(LogLevel::Error), nullptr);
}

}  // namespace
