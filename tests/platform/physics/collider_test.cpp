// Colliders in the world: compound children, static colliders moved by code, resizing, queries.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"

namespace {
// Each test builds a small scene in a fresh TestWorld, changes it through transform, collider or
// body setters, steps it in units of 0.02 s and reads back poses, bounds or query results. Some
// checks follow a setter with no step between, so they also pin down that queries see the change
// at once. Expected numbers come from box geometry: a box reaches half its size, times its scale,
// either side of its centre.
constexpr float kDt = 0.02f;

// Keeps the order of the input, so comparing the result with a list checks the order of the query
// as well as its members.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->gameObject->Name());
  return out;
}

TEST(Collider, ChildColliderMovesWithItsParentsBody) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  MakeGround(s);
  SceneObject* parent = MakeBox(s, "Parent", {0, 2, 0}, {1, 1, 1}, true);
  // MakeBox sets the position after parenting, and it is a world position: the wing sits 3 along x
  // from its parent. It gets no body of its own.
  SceneObject* child = MakeBox(s, "Wing", {3, 2, 0}, {1, 1, 1}, false, &parent->transform);
  w.Step(1);
  EXPECT_EQ(child->GetComponent<Collider>()->AttachedRigidbody(), parent->GetComponent<RigidBody>());
  EXPECT_EQ(s.System<PhysicsWorld>().ObjectCount(), 2) << "ground and one compound body";
  // Writing the whole velocity also drops the fall speed gained in the first step. Ten steps at 4
  // per second then carry the pair about 0.8 along z, past the 0.5 checked below.
  parent->GetComponent<RigidBody>()->SetVelocity({0, 0, 4});
  parent->GetComponent<RigidBody>()->SetUseGravity(false);
  w.Step(10);
  Bounds b = child->GetComponent<Collider>()->GetBounds();
  EXPECT_NEAR(b.center.z, child->transform.Position().z, 1e-3f);
  EXPECT_GT(child->transform.Position().z, 0.5f);
  EXPECT_NEAR(child->transform.Position().x - parent->transform.Position().x, 3, 1e-3f);
  // The child collider is part of the body: a ray finds it and reports the body.
  RaycastHit hit;
  // At x = 3 the ray passes well clear of the parent box, which ends at x = 0.5, so only the wing
  // lies between its start and the ground.
  ASSERT_TRUE(Physics::Raycast({3, 10, child->transform.Position().z}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject, child);
  EXPECT_EQ(hit.rigidbody, parent->GetComponent<RigidBody>());
}

TEST(Collider, ChildWithItsOwnBodyIsASeparateBody) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* parent = MakeBox(s, "Parent", {0, 5, 0}, {1, 1, 1}, true);
  // With the parent frozen, any motion of the child must come from its own body.
  parent->GetComponent<RigidBody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
  SceneObject* child = MakeBox(s, "Child", {3, 5, 0}, {1, 1, 1}, true, &parent->transform);
  // In 0.4 s of free fall the child drops about 0.8, to roughly 4.2.
  w.Step(20);
  EXPECT_EQ(parent->transform.Position(), (Vector3{0, 5, 0}));
  EXPECT_LT(child->transform.Position().y, 4.5f) << "the child falls on its own";
  EXPECT_NEAR(child->transform.Position().x, 3, 1e-4f);
}

TEST(Collider, StaticColliderMovedByCodePushesABoxRestingOnIt) {
  // The animation module will add the same check with a clip driving the platform.
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* platform = MakeBox(s, "Platform", {0, 0, 0}, {4, 1, 4}, false);
  // The platform's top is at 0.5 and the box is 0.5 from centre to base, so it starts in contact
  // with its centre at 1.0.
  SceneObject* box = MakeBox(s, "Box", {0, 1.0f, 0}, {1, 1, 1}, true);
  w.Step(150);  // settle (and fall asleep)
  float restY = box->transform.Position().y;
  EXPECT_NEAR(restY, 1.0f, 0.05f);
  for (int i = 0; i < 50; ++i) {
    // The move is written before each step, 0.02 at a time, so the platform climbs 1.0 over the
    // loop at one unit per second. One big jump would not test carrying.
    platform->transform.SetPosition({0, 0.02f * (i + 1), 0});
    w.Step(1);
  }
  EXPECT_NEAR(box->transform.Position().y, restY + 1.0f, 0.1f) << "lifted with the platform";
  for (int i = 0; i < 50; ++i) {
    // The height stays at 1.0, where the lift ended, so only the sideways motion is new.
    platform->transform.SetPosition({0.02f * (i + 1), 1.0f, 0});
    w.Step(1);
  }
  // The platform travels 1.0; the low bound leaves room for the box to slip.
  EXPECT_GT(box->transform.Position().x, 0.3f) << "carried sideways by friction";
}

TEST(Collider, ScaleAndRunTimeResizeChangeTheShape) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* o = MakeBox(s, "Wall", {0, 0, 0}, {1, 1, 1}, false);
  auto* box = o->GetComponent<BoxCollider>();
  // Reads the bounds afresh on each call. Extents are half sizes, so a box of size 1 gives 0.5.
  auto extentX = [&] { return box->GetBounds().extents.x; };
  w.Step(1);
  EXPECT_NEAR(extentX(), 0.5f, 0.02f);
  o->transform.SetLocalScale({4, 1, 1});
  w.Step(1);
  EXPECT_NEAR(extentX(), 2.0f, 0.02f);
  // Size and centre are both scaled by 4: the box is now 2 wide around x = 4, from 3 to 5. The ray
  // at 3.5 hits and the one at 0.5, inside the old shape, misses, with no step in between.
  box->SetSize({0.5f, 1, 1});
  box->SetCenter({1, 0, 0});
  EXPECT_TRUE(Physics::Raycast({3.5f, 0, -5}, {0, 0, 1}, 10)) << "queries see the new size at once";
  EXPECT_FALSE(Physics::Raycast({0.5f, 0, -5}, {0, 0, 1}, 10));
  box->SetSize({1, 0, 1});  // zero height keeps a thin slab that still stops a falling ball
  SceneObject* ball = s.CreateObject("Ball");
  ball->transform.SetPosition({4, 2, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  ball->AddComponent<RigidBody>();
  w.Step(100);
  // Resting at its own radius means that the slab's top is close to y = 0.
  EXPECT_NEAR(ball->transform.Position().y, 0.25f, 0.05f);
}

TEST(Collider, OverlapSphereFindsExactlyTheCollidersWithinTheRadius) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  // Unit boxes: their near faces lie at x - 0.5.
  for (float x : {2.0f, 3.4f, 3.6f, 6.0f}) MakeBox(s, "Box" + std::to_string(static_cast<int>(x * 10)), {x, 0, 0}, {1, 1, 1}, false);
  SceneObject* ball = s.CreateObject("Ball");
  // The ball's lowest point is at 2.4, inside both radii used below.
  ball->transform.SetPosition({0, 2.9f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  SceneObject* trig = MakeBox(s, "Trigger", {-2, 0, 0}, {1, 1, 1}, false);
  trig->GetComponent<Collider>()->SetTrigger(true);
  // Near enough to be found by either query, so its absence from the results is due to being
  // disabled.
  SceneObject* off = MakeBox(s, "Off", {-1, 0, 1}, {1, 1, 1}, false);
  off->GetComponent<Collider>()->SetEnabled(false);
  w.Step(1);
  // The near faces are at 1.5, 2.9, 3.1 and 5.5, so a radius of 3 takes Box34 and leaves out
  // Box36. The names are expected in creation order.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3.0f)), (std::vector<std::string>{"Box20", "Box34", "Ball"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3.0f, true)),
            (std::vector<std::string>{"Box20", "Box34", "Ball", "Trigger"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5f)), (std::vector<std::string>{"Box20", "Ball"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, -10, 0}, 1.0f).empty());
}

TEST(Collider, RaycastReportsClosestHitAndSkipsDisabledAndTriggers) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* near = MakeBox(s, "Near", {0, 0, 5}, {1, 1, 1}, false);
  MakeBox(s, "Far", {0, 0, 10}, {1, 1, 1}, false);
  SceneObject* trig = MakeBox(s, "Trigger", {0, 0, 2}, {1, 1, 1}, false);
  trig->GetComponent<Collider>()->SetTrigger(true);
  RaycastHit hit;
  // The trigger at z = 2 is the first thing on the ray but is passed over unless the last argument
  // is true.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.collider->gameObject, near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, true));
  EXPECT_EQ(hit.collider->gameObject, trig);
  near->GetComponent<Collider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.collider->gameObject->Name(), "Far");
  // Far's near face is at 9.5, just beyond the limit of 9.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9));
}

TEST(Collider, ShapesFromEveryColliderTypeStopAFallingBox) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  std::string obj = "v -2 0 -2\nv 2 0 -2\nv 2 0 2\nv -2 0 2\nf 1 2 3 4\n";
  w.WriteFile("data/Meshes/floor.obj", obj);
  // The root is shared by the whole process, so it is put back at the end of the test.
  Resources::SetRoot(w.tempDir() / "data");
  struct Case {
    const char* name;
    void (*add)(SceneObject*);
    // Height of the shape's highest point when its object is at y = 0, such as 1.5 for a capsule
    // of height 3.
    float top;
  } cases[] = {
      {"Sphere", [](SceneObject* o) { o->AddComponent<SphereCollider>()->SetRadius(1); }, 1},
      {"Capsule", [](SceneObject* o) { o->AddComponent<CapsuleCollider>()->SetHeight(3); }, 1.5f},
      {"MeshCube", [](SceneObject* o) { o->AddComponent<MeshCollider>()->SetMesh("Cube"); }, 0.5f},
      {"MeshObj", [](SceneObject* o) { o->AddComponent<MeshCollider>()->SetMesh("Meshes/floor"); }, 0},
  };
  std::vector<SceneObject*> boxes;
  float x = 0;
  for (const Case& c : cases) {
    SceneObject* base = s.CreateObject(c.name);
    base->transform.SetPosition({x, 0, 0});
    c.add(base);
    // Each box falls 0.9 from directly above the centre, so it lands on the top of the round
    // shapes too.
    boxes.push_back(MakeBox(s, std::string("On") + c.name, {x, c.top + 1.0f, 0}, {0.2f, 0.2f, 0.2f}, true));
    x += 10;
  }
  w.Step(60);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The box is 0.1 from centre to base, hence the offset from the top.
    EXPECT_NEAR(boxes[i]->transform.Position().y, cases[i].top + 0.1f, 0.06f) << cases[i].name;
  }
  // An ASSERT that failed earlier in this test would return before this line and leave later tests
  // with the temporary root.
  Resources::SetRoot(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data");
}

TEST(Collider, MissingMeshLogsAndFallsBackToABox) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* o = s.CreateObject("Rock");
  o->AddComponent<MeshCollider>()->SetMesh("Meshes/NoSuchRock");
  w.Step(1);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "NoSuchRock"));
  // Nothing else is in the scene, so a hit proves that the collider still got a shape.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
}
}  // namespace
