// Forces, constraints, kinematic switching and teleports, measured in physics steps of 0.02 s.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/constant_force.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_loader.h"

namespace {
// Each test sets up one or more bodies, acts on them through RigidBody or their transform, steps
// the world and compares the result with a value worked out by hand. Added forces wait for the
// next step and are then cleared, while a written velocity or a switch to kinematic shows at once.
// Most tests turn gravity off or freeze axes so that a single effect is left to measure.
constexpr float kDt = 0.02f;

struct ForceCase {
  ForceMode mode;
  float mass;
  // Change along x after one step. Force and Acceleration are multiplied by the step time, the
  // other two are not; Force and Impulse are divided by the mass.
  float expectedDv;  // for a push of 10 along x
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, OneStepChangesVelocityByTheExpectedAmount) {
  const ForceCase& fc = GetParam();
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* o = MakeBox(s, "Box", {0, 5, 0}, {1, 1, 1}, true);
  auto* rb = o->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  rb->SetMass(fc.mass);
  rb->AddForce({10, 0, 0}, fc.mode);
  EXPECT_FLOAT_EQ(rb->Velocity().x, 0) << "forces act in the next step, not at once";
  w.Step(1);
  EXPECT_NEAR(rb->Velocity().x, fc.expectedDv, 1e-4f);
  w.Step(1);
  EXPECT_NEAR(rb->Velocity().x, fc.expectedDv, 1e-4f) << "the force was cleared after its step";
}

// Running every mode with masses 1 and 5 shows which ones depend on mass. Force on mass 5 gives 10
// / 5 * 0.02 = 0.04, written as 2 * kDt, while Acceleration gives 0.2 for both.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 1, 10 * kDt}, ForceCase{ForceMode::Force, 5, 2 * kDt},
                                           ForceCase{ForceMode::Acceleration, 1, 10 * kDt},
                                           ForceCase{ForceMode::Acceleration, 5, 10 * kDt},
                                           ForceCase{ForceMode::Impulse, 1, 10}, ForceCase{ForceMode::Impulse, 5, 2},
                                           ForceCase{ForceMode::VelocityChange, 1, 10},
                                           ForceCase{ForceMode::VelocityChange, 5, 10}));

TEST(RigidBody, TorqueModesIgnoreInertiaWhereUnitySaysSo) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  auto* rb = MakeBox(s, "Box", {0, 5, 0}, {1, 1, 1}, true)->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  rb->SetMass(5);
  // VelocityChange adds the value straight to the spin, so the mass of 5 plays no part and the
  // result is 1.
  rb->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
  w.Step(1);
  EXPECT_NEAR(rb->AngularVelocity().y, 1, 1e-4f);
  // A unit cube of mass 5 has inertia 5/6 about each axis.
  rb->SetAngularVelocity({0, 0, 0});
  rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
  w.Step(1);
  // The impulse is divided by the inertia, giving 1.2. The spin was reset to zero first, or the
  // earlier 1 would be added to it.
  EXPECT_NEAR(rb->AngularVelocity().y, 1.0f / (5.0f / 6.0f), 0.02f);
}

TEST(RigidBody, GravityAndWrittenVelocity) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  auto* rb = MakeBox(s, "Box", {0, 50, 0}, {1, 1, 1}, true)->GetComponent<RigidBody>();
  w.Step(10);
  EXPECT_NEAR(rb->Velocity().y, -9.81f * 10 * kDt, 1e-3f);
  // This also wipes out the fall speed of about -1.96, which is why y stays at zero once gravity
  // is off.
  rb->SetVelocity({3, 0, 0});
  EXPECT_FLOAT_EQ(rb->Velocity().x, 3) << "a written velocity acts at once";
  rb->SetUseGravity(false);
  w.Step(5);
  EXPECT_NEAR(rb->Velocity().y, 0, 1e-5f);
  EXPECT_NEAR(rb->transform->Position().x, 3 * 5 * kDt, 1e-3f);
}

TEST(RigidBody, AllFrozenBodyHoldsStillUnderForceAndGravity) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  auto* rb = MakeBox(s, "Box", {1, 5, 2}, {1, 1, 1}, true)->GetComponent<RigidBody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  // Forces last for one step, so they are added again before each one to keep the load on the
  // body.
  for (int i = 0; i < 50; ++i) {
    rb->AddForce({100, 50, -30});
    rb->AddTorque({10, 10, 10});
    w.Step(1);
  }
  // The comparison is exact: a frozen body must not pick up even rounding drift.
  EXPECT_EQ(rb->transform->Position(), (Vector3{1, 5, 2}));
  EXPECT_EQ(rb->transform->Rotation(), Quaternion::Identity());
}

TEST(RigidBody, FrozenAxisHeldWhileOthersMove) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  auto* rb = MakeBox(s, "Box", {0, 5, 0}, {1, 1, 1}, true)->GetComponent<RigidBody>();
  // Freezing Y holds the height against gravity, while x stays free and covers 2 * 0.5 s = 1.0.
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb->SetVelocity({2, 0, 0});
  w.Step(25);
  EXPECT_FLOAT_EQ(rb->transform->Position().y, 5);
  EXPECT_NEAR(rb->transform->Position().x, 1.0f, 1e-3f);
}

TEST(RigidBody, TeleportedFrozenBodyStaysWherePut) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  MakeGround(s);
  auto* rb = MakeBox(s, "Box", {0, 3, 0}, {1, 1, 1}, true)->GetComponent<RigidBody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  // Lets the body take part in some steps first, so that the move below is a teleport and not its
  // starting place.
  w.Step(2);
  rb->transform->SetPosition({4, 7, -2});
  w.Step(30);
  // The thirty steps would show the body being pulled back to its old pose if the physics side had
  // kept it.
  EXPECT_EQ(rb->transform->Position(), (Vector3{4, 7, -2}));
  rb->SetConstraints(RigidbodyConstraints::None);
  w.Step(1);
  EXPECT_LT(rb->transform->Position().y, 7) << "released, it falls from where it was put";
}

TEST(RigidBody, KinematicSwitchStopsAndResumesFromRest) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  auto* rb = MakeBox(s, "Box", {0, 50, 0}, {1, 1, 1}, true)->GetComponent<RigidBody>();
  rb->SetVelocity({5, 0, 0});
  w.Step(10);
  rb->SetKinematic(true);
  // Read without a step in between: becoming kinematic clears the velocity at once.
  EXPECT_EQ(rb->Velocity(), Vector3::Zero());
  Vector3 held = rb->transform->Position();
  w.Step(10);
  EXPECT_EQ(rb->transform->Position(), held);
  rb->SetKinematic(false);
  // The 5 along x from before the switch is not restored, so the next step adds only one step of
  // gravity, about -0.196.
  EXPECT_EQ(rb->Velocity(), Vector3::Zero());
  w.Step(1);
  EXPECT_NEAR(rb->Velocity().x, 0, 1e-5f);
  EXPECT_NEAR(rb->Velocity().y, -9.81f * kDt, 1e-4f);
}

TEST(RigidBody, ForceAddedInUpdateActsInTheFirstOfTwoStepsOnly) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  auto* rb = MakeBox(s, "Box", {0, 5, 0}, {1, 1, 1}, true)->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  // Pushes once, from its first update. Without the flag, later frames would add more force and
  // hide whether a single push lasts one step or two.
  struct Pusher : Component {
    RigidBody* rb = nullptr;
    bool once = true;
    void OnUpdate() override {
      if (once) rb->AddForce({0, 0, 50});
      once = false;
    }
  };
  auto* p = s.CreateObject("Pusher")->AddComponent<Pusher>();
  p->rb = rb;
  w.Step(1);  // the update adds the force after this frame's step
  EXPECT_FLOAT_EQ(rb->Velocity().z, 0);
  float z0 = rb->transform->Position().z;
  w.StepWithDt(2 * kDt);  // two steps in one frame
  // The first step brings the speed to 50 * 0.02 = 1 and the second leaves it there, so the body
  // moves 0.02 in each.
  EXPECT_NEAR(rb->Velocity().z, 50 * kDt, 1e-4f);
  // Had the force acted in both steps the body would be 0.06 along, not 0.04.
  EXPECT_NEAR(rb->transform->Position().z - z0, 2 * 50 * kDt * kDt, 1e-4f);
}

TEST(RigidBody, ExplosionFallsOffWithDistanceAndStopsAtRadius) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  std::vector<RigidBody*> bodies;
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  // Distances from the blast centre. With strength 100 and radius 10 the push is 100 * (1 - d /
  // 10), which gives 90, 70 and 40; the last body is outside the radius and gets nothing.
  const float dists[] = {1, 3, 6, 11};
  for (int i = 0; i < 4; ++i) {
    auto* rb = MakeBox(s, "B", dirs[i] * dists[i], {0.2f, 0.2f, 0.2f}, true)->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    bodies.push_back(rb);
  }
  w.Step(1);
  // VelocityChange makes the speed gained equal to the push, whatever the mass.
  for (RigidBody* rb : bodies) rb->AddExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
  w.Step(1);
  const float expected[] = {90, 70, 40, 0};
  for (int i = 0; i < 4; ++i) {
    Vector3 v = bodies[i]->Velocity();
    EXPECT_NEAR(Vector3::Dot(v, dirs[i]), expected[i], 1e-3f) << "body " << i;
    // The dot product alone would miss a sideways part; this checks the whole vector.
    EXPECT_NEAR((v - dirs[i] * expected[i]).Magnitude(), 0, 1e-3f) << "body " << i;
  }
  // Lift: the direction is taken from a centre lowered by the modifier.
  bodies[1]->SetVelocity({0, 0, 0});
  // Read again because the first blast has already moved this body from 3 to about 4.4.
  float z = bodies[1]->transform->Position().z;
  bodies[1]->AddExplosionForce(100, {0, 0, 0}, 10, 3, ForceMode::VelocityChange);
  w.Step(1);
  Vector3 v = bodies[1]->Velocity();
  // The line from the lowered centre to the body is (0, 3, z), so y over z is 3 / 4.4, about 0.68.
  EXPECT_NEAR(v.y / v.z, 3 / z, 1e-3f) << "pushed away from (0, -3, 0)";
  // The distance used is z alone: at about 4.4 the speed is about 56.
  EXPECT_NEAR(v.Magnitude(), 100 * (1 - z / 10), 1e-2f) << "fall-off still measured from the real centre";
}

TEST(RigidBody, ConstantForceActsEveryStep) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* o = MakeBox(s, "Box", {0, 5, 0}, {1, 1, 1}, true);
  o->GetComponent<RigidBody>()->SetUseGravity(false);
  // Set once and never added again, yet the speed reaches 4 * 0.2 s = 0.8, so the component must
  // apply it in each of the ten steps.
  o->AddComponent<ConstantForce>()->force = {0, 0, 4};
  w.Step(10);
  EXPECT_NEAR(o->GetComponent<RigidBody>()->Velocity().z, 4 * 10 * kDt, 1e-4f);
}

TEST(RigidBody, KinematicChildFollowsParentAndIsReleasedWhereItIs) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* star = MakeBox(s, "Star", {0, 10, 0}, {1, 1, 1}, true);
  star->GetComponent<RigidBody>()->SetKinematic(true);
  SceneObject* piece = MakeBox(s, "Piece", {0, 10, 3}, {0.5f, 0.5f, 0.5f}, true, &star->transform);
  auto* prb = piece->GetComponent<RigidBody>();
  // While kinematic, the piece has a body of its own but is placed by its parent's transform.
  prb->SetKinematic(true);
  w.Step(1);
  star->transform.SetPosition({5, 10, 0});
  w.Step(2);
  // Moving the star by 5 along x takes the piece with it, and two steps must not put it back at
  // its body's earlier pose.
  EXPECT_EQ(piece->transform.Position(), (Vector3{5, 10, 3}));
  EXPECT_EQ(star->transform.Position(), (Vector3{5, 10, 0})) << "the child's body does not drag its parent";
  prb->SetKinematic(false);
  w.Step(1);
  Vector3 p = piece->transform.Position();
  EXPECT_NEAR(p.x, 5, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_LT(p.y, 10);
  // One step of falling is only about 0.004, so anything below 9.9 would be a jump.
  EXPECT_GT(p.y, 9.9f) << "released from where it was, not teleported";
}
}  // namespace

namespace {
TEST(RigidBodyData, AMassThatIsNotPositiveLoadsAsOneWithAWarning) {
  TestWorld w({}, kDt);
  // The scene is built straight from JSON and never stepped; the test looks only at what loading
  // stores and logs.
  Scene scene("Masses", -1);
  std::string error;
  ASSERT_TRUE(SceneLoader::BuildScene(scene, nlohmann::json::parse(R"({"objects":[
      {"name":"Negative","components":[{"type":"RigidBody","mass":-2}]},
      {"name":"Zero","components":[{"type":"RigidBody","mass":0}]},
      {"name":"Light","components":[{"type":"RigidBody","mass":0.001}]}]})"),
                                      "Scenes/Masses.scene.json", error))
      << error;
  EXPECT_FLOAT_EQ(scene.Find("Negative")->GetComponent<RigidBody>()->Mass(), 1);
  EXPECT_FLOAT_EQ(scene.Find("Zero")->GetComponent<RigidBody>()->Mass(), 1);
  // Small but positive, so it is kept as written: the limit is zero itself, not some least mass.
  EXPECT_FLOAT_EQ(scene.Find("Light")->GetComponent<RigidBody>()->Mass(), 0.001f);
  // The message has to name the file, object, component, field and rejected value, so that the
  // data can be found and corrected.
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning,
                               "Scenes/Masses.scene.json: object 'Negative': component 'RigidBody': field 'mass': -2 is not above 0; using 1"))
      << w.log().Dump();
  // One warning each for Negative and Zero, none for Light.
  EXPECT_EQ(w.log().Count("is not above 0"), 2);
}
}  // namespace
