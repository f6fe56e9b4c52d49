// Contact and trigger callbacks: who gets them, how often, and when objects leave the world.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace {
constexpr float kDt = 0.02f;

TEST(Contacts, TwoBoxesLandingOnTheGroundGiveOneContactEach) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* ground = MakeGround(s);
  auto* groundRec = ground->AddComponent<Recorder>();
  SceneObject* a = MakeBox(s, "A", {-2, 1, 0}, {1, 1, 1}, true);
  SceneObject* b = MakeBox(s, "B", {2, 2, 0}, {1, 1, 1}, true);
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  w.Step(150);
  EXPECT_EQ(ra->contacts, (std::vector<std::string>{"Ground"}));
  EXPECT_EQ(rb->contacts, (std::vector<std::string>{"Ground"}));
  EXPECT_EQ(groundRec->contacts, (std::vector<std::string>{"A", "B"}));
  const Contact& c = ra->details[0];
  EXPECT_EQ(c.tag, "Untagged");
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.thisCollider, a->GetComponent<Collider>());
  EXPECT_NEAR(c.point.y, 0, 0.05f);
  EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "from the ground towards the box";
  EXPECT_NEAR(groundRec->details[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(groundRec->details[0].rigidbody, a->GetComponent<RigidBody>());
}

TEST(Contacts, TriggerReportsOneEnterAndOneExitForAPassingObject) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* gate = MakeBox(s, "Gate", {0, 0, 5}, {3, 3, 1}, false);
  gate->GetComponent<Collider>()->SetTrigger(true);
  auto* gateRec = gate->AddComponent<Recorder>();
  SceneObject* ball = s.CreateObject("Ball");
  ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
  auto* body = ball->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  auto* ballRec = ball->AddComponent<Recorder>();
  body->SetVelocity({0, 0, 5});
  w.Step(100);
  EXPECT_GT(ball->transform.Position().z, 8) << "a trigger does not stop it";
  EXPECT_EQ(gateRec->enters, (std::vector<std::string>{"Ball"}));
  EXPECT_EQ(gateRec->exits, (std::vector<std::string>{"Ball"}));
  EXPECT_EQ(ballRec->enters, (std::vector<std::string>{"Gate"}));
  EXPECT_EQ(ballRec->exits, (std::vector<std::string>{"Gate"}));
  EXPECT_TRUE(gateRec->contacts.empty());
}

TEST(Contacts, ContactsReachDisabledComponentsButNotDisabledColliders) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  MakeGround(s);
  SceneObject* a = MakeBox(s, "A", {0, 1, 0}, {1, 1, 1}, true);
  auto* rec = a->AddComponent<Recorder>();
  rec->SetEnabled(false);
  SceneObject* ghost = MakeBox(s, "Ghost", {3, 1, 0}, {1, 1, 1}, true);
  ghost->GetComponent<Collider>()->SetEnabled(false);
  auto* ghostRec = ghost->AddComponent<Recorder>();
  w.Step(60);
  EXPECT_EQ(rec->contacts, (std::vector<std::string>{"Ground"}));
  EXPECT_TRUE(ghostRec->contacts.empty());
  EXPECT_LT(ghost->transform.Position().y, -5) << "without a collider it falls through";
}

TEST(Contacts, CollisionMessagesGoToTheBodysObjectAndTriggersToBoth) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  MakeGround(s);
  SceneObject* body = MakeBox(s, "Body", {0, 1.5f, 0}, {1, 1, 1}, true);
  SceneObject* foot = MakeBox(s, "Foot", {0, 0.8f, 0}, {0.4f, 0.4f, 0.4f}, false, &body->transform);
  SceneObject* sensor = MakeBox(s, "Sensor", {0, 1.5f, 0}, {3, 3, 3}, false, &body->transform);
  sensor->GetComponent<Collider>()->SetTrigger(true);
  SceneObject* pad = MakeBox(s, "Pad", {0.8f, 0.5f, 0}, {0.5f, 1, 0.5f}, false);
  pad->GetComponent<Collider>()->SetTrigger(true);
  auto* bodyRec = body->AddComponent<Recorder>();
  auto* footRec = foot->AddComponent<Recorder>();
  auto* sensorRec = sensor->AddComponent<Recorder>();
  w.Step(60);
  EXPECT_FALSE(bodyRec->contacts.empty());
  EXPECT_EQ(bodyRec->contacts[0], "Ground");
  EXPECT_TRUE(footRec->contacts.empty());
  // The sensor rides on the body: it reports static colliders too, to its own object and to the
  // body's, never the body's own colliders.
  std::vector<std::string> enters = sensorRec->enters;
  std::sort(enters.begin(), enters.end());
  EXPECT_EQ(enters, (std::vector<std::string>{"Ground", "Pad"}));
  EXPECT_EQ(std::count(bodyRec->enters.begin(), bodyRec->enters.end(), "Pad"), 1);
  EXPECT_EQ(std::count(bodyRec->enters.begin(), bodyRec->enters.end(), "Sensor"), 0);
}

TEST(Contacts, DeactivatedObjectLeavesTheWorldAtOnceDestroyedAtFrameEnd) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  SceneObject* wall = MakeBox(s, "Wall", {0, 0, 5}, {4, 4, 1}, false);
  SceneObject* other = MakeBox(s, "Other", {0, 0, 9}, {4, 4, 1}, false);
  w.Step(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
  wall->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider->gameObject, other);
  wall->SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider->gameObject, wall);
  Destroy(wall);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider->gameObject, wall) << "still there until the frame ends";
  w.Step(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider->gameObject, other);
}

// Makes a box from inside its contact callback, and deactivates the other side.
class Spawner : public Component {
 public:
  SceneObject* made = nullptr;
  void OnContact(const Contact& c) override {
    if (made) return;
    made = MakeBox(*gameObject->GetScene(), "Made", {10, 0.5f, 0}, {1, 1, 1}, true);
    made->GetComponent<RigidBody>()->SetVelocity({0, 0, 3});
    c.gameObject->SetActive(false);
  }
};

// Logs the contacts it hears, in delivery order, to a log the scene shares; the faller deactivates
// its own object on its first contact, as the player does when it dies.
class ContactLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  bool faller = false;
  void OnContact(const Contact& c) override {
    log->push_back(gameObject->Name() + "<-" + c.gameObject->Name());
    if (faller) gameObject->SetActive(false);
  }
};

// A body landing flat on two blocks touches both in one step. Once it has gone inactive in its
// first callback nobody hears of it again: not the block of the same touch, not the other block.
// Made in both orders, so that the body is each side of the pair once.
TEST(Contacts, ObjectDeactivatedInItsContactCallbackGetsNoMoreContacts) {
  for (bool bodyFirst : {true, false}) {
    SCOPED_TRACE(bodyFirst ? "body made first" : "blocks made first");
    TestWorld w({}, kDt);
    Scene& s = w.NewScene();
    std::vector<std::string> log;
    auto listen = [&](SceneObject* o, bool faller) {
      auto* l = o->AddComponent<ContactLog>();
      l->log = &log;
      l->faller = faller;
    };
    auto makeBody = [&] { listen(MakeBox(s, "Body", {0, 0.8f, 0}, {3, 0.5f, 1}, true), true); };
    if (bodyFirst) makeBody();
    listen(MakeBox(s, "Left", {-1, 0, 0}, {1.5f, 1, 1}, false), false);
    listen(MakeBox(s, "Right", {1, 0, 0}, {1.5f, 1, 1}, false), false);
    if (!bodyFirst) makeBody();
    w.Step(60);
    auto own = std::find_if(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("Body<-"); });
    ASSERT_NE(own, log.end());
    for (auto e = own + 1; e != log.end(); ++e) EXPECT_EQ(e->find("Body"), std::string::npos) << *e;
    EXPECT_LE(own - log.begin(), 1) << "at most the other side of the same touch came first";
  }
}

TEST(Contacts, CallbacksSeeLiveStateAndBodiesMadeThereJoinBeforeTheNextStep) {
  TestWorld w({}, kDt);
  Scene& s = w.NewScene();
  MakeGround(s);
  SceneObject* a = MakeBox(s, "A", {0, 0.6f, 0}, {1, 1, 1}, true);
  auto* spawner = a->AddComponent<Spawner>();
  SceneObject* b = MakeBox(s, "B", {0, 2.0f, 0}, {1, 1, 1}, true);
  auto* bRec = b->AddComponent<Recorder>();
  for (int i = 0; i < 30 && !spawner->made; ++i) w.Step(1);
  ASSERT_NE(spawner->made, nullptr);
  // A touched the ground first; its callback deactivated the ground, so the ground's side and
  // B's later landing get nothing.
  w.Step(1);
  float z = spawner->made->transform.Position().z;
  EXPECT_GT(z, 0.0f) << "the new body moved in the very next step";
  w.Step(60);
  EXPECT_TRUE(bRec->contacts.empty() || bRec->contacts == std::vector<std::string>{"A"});
  EXPECT_LT(a->transform.Position().y, 0) << "with the ground gone, A falls";
}
}  // namespace
