#include <gtest/gtest.h>

#include <filesystem>

#include "obstacles/obstacle_fixture.h"

namespace {

bool Near(const Vector3& a, const Vector3& b) { return (a - b).Magnitude() < 1e-4f; }

// What a course gave one managed obstacle, and where it was made (a moving box's slide is centred
// on the x it was made at).
struct ObstacleSettings {
  std::string group;
  Vector3 origin;
  float MovingWidth = 0, MovingSpeed = 0, speed = 0;
  bool FirstToRight = false;
};
ObstacleSettings SettingsOf(SceneObject& o, const std::string& group) {
  ObstacleSettings s{group, o.transform.Position()};
  if (MovingBox* box = o.GetComponent<MovingBox>()) {
    s.MovingWidth = box->MovingWidth;
    s.MovingSpeed = box->MovingSpeed;
    s.FirstToRight = box->FirstToRight;
    s.origin.x = box->originalPosX + box->MovingWidth * 0.5f;
  }
  if (SpiralSpinning* wheel = o.GetComponent<SpiralSpinning>()) s.speed = wheel->speed;
  return s;
}

std::vector<std::string> ShippedScenes() {
  std::vector<std::string> out;
  const std::string suffix = ".scene.json";
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data/Scenes")) {
    const std::string file = e.path().filename().string();
    if (file.ends_with(suffix)) out.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Boxes at these z, player at z 0, SpawnDistance 30: exactly 30 ahead counts as out of reach.
TEST(InstantiatingobstaclesTest, RemovesFromSpawnDistanceOnAndBringsBackWithinReach) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  SceneObject* group = MakeGroup(s, "NormalBoxes");
  const float zs[] = {-5, 0, 29.9f, 30, 45};
  for (float z : zs) PlaceObstacle(s, group, "Box" + std::to_string(static_cast<int>(z * 10)), {1, 0.75f, z}, {3, 1.5f, 1});
  TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {group});
  Instantiatingobstacles* reg = MakeRegistry(s);
  w.Step(1);

  ASSERT_EQ(reg->obstacleData.size(), 5u);
  const bool present[] = {true, true, true, false, false};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("z " + std::to_string(zs[i]));
    EXPECT_EQ(reg->obstacleData[i].exist, present[i]);
    EXPECT_EQ(reg->obstacleData[i].name, "NormalBoxes");
    EXPECT_EQ(group->transform.Find("Box" + std::to_string(static_cast<int>(zs[i] * 10))) != nullptr, present[i]);
  }
  EXPECT_TRUE(Clones(s, "NormalBox").empty());

  // Closing in by a little brings back the box at 30: top-level, unrotated, at its recorded scale.
  PutPlayerAt(l, 0.5f);
  w.Step(1);
  std::vector<SceneObject*> back = Clones(s, "NormalBox");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(Near(back[0]->transform.Position(), {1, 0.75f, 30}));
  EXPECT_TRUE(Near(back[0]->transform.LocalScale(), {3, 1.5f, 1}));
  EXPECT_EQ(back[0]->transform.Parent(), nullptr);
  EXPECT_TRUE(back[0]->CompareTag("Obstacle"));
  EXPECT_TRUE(reg->obstacleData[3].exist);
  EXPECT_FALSE(reg->obstacleData[4].exist);

  // Far past everything: nothing is removed again, the last one has come back too.
  PutPlayerAt(l, 200);
  w.Step(3);
  EXPECT_EQ(Clones(s, "NormalBox").size(), 2u);
  EXPECT_EQ(group->transform.ChildCount(), 3);
  for (const auto& r : reg->obstacleData) EXPECT_TRUE(r.exist);
}

// The template is changed before each copy: each box comes back with its own speed, first
// direction, width and scale, each wheel with its own speed.
TEST(InstantiatingobstaclesTest, CopiesKeepTheSettingsOfTheObstacleTheyReplace) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  SceneObject* boxes = MakeGroup(s, "MovingBoxes");
  SceneObject* a = PlaceObstacle(s, boxes, "A", {0, 0.75f, 40}, {2, 1.5f, 1});
  MovingBox* placedA = a->AddComponent<MovingBox>();
  placedA->MovingSpeed = 2;
  placedA->FirstToRight = false;
  placedA->MovingWidth = 4;
  SceneObject* b = PlaceObstacle(s, boxes, "B", {1, 1, 60}, {4, 2, 1});
  MovingBox* placedB = b->AddComponent<MovingBox>();
  placedB->MovingSpeed = 0.7f;
  placedB->MovingWidth = 12;
  SceneObject* wheels = MakeGroup(s, "SpiralWheels");
  PlaceObstacle(s, wheels, "W", {0, 5, 70})->AddComponent<SpiralSpinning>()->speed = 3;
  PlaceObstacle(s, wheels, "V", {0, 5, 90})->AddComponent<SpiralSpinning>()->speed = 0.5f;
  TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {boxes, wheels});
  Instantiatingobstacles* reg = MakeRegistry(s);
  w.Step(1);
  ASSERT_EQ(reg->obstacleData.size(), 4u);
  EXPECT_FLOAT_EQ(reg->obstacleData[0].MovingWidth, 4);
  EXPECT_FLOAT_EQ(reg->obstacleData[2].speed, 3);

  PutPlayerAt(l, 15);
  w.Step(1);
  std::vector<SceneObject*> first = Clones(s, "MovingBox");
  ASSERT_EQ(first.size(), 1u);
  MovingBox* m = first[0]->GetComponent<MovingBox>();
  EXPECT_FLOAT_EQ(m->MovingSpeed, 2);
  EXPECT_FALSE(m->FirstToRight);
  EXPECT_FLOAT_EQ(m->MovingWidth, 4);
  EXPECT_FLOAT_EQ(m->originalPosX, -2);  // the slide of the placed box, not the template's
  EXPECT_FLOAT_EQ(m->targetPosX, 2);
  EXPECT_FLOAT_EQ(reg->MovingBoxPrefab->GetComponent<MovingBox>()->MovingSpeed, 2);  // the template kept it
  EXPECT_TRUE(Near(first[0]->transform.LocalScale(), {2, 1.5f, 1}));
  w.Step(5);
  EXPECT_LT(first[0]->transform.Position().x, 0);  // first towards -x

  PutPlayerAt(l, 45);
  w.Step(1);
  std::vector<SceneObject*> both = Clones(s, "MovingBox");
  ASSERT_EQ(both.size(), 2u);
  MovingBox* n = both[1]->GetComponent<MovingBox>();
  EXPECT_FLOAT_EQ(n->MovingSpeed, 0.7f);
  EXPECT_TRUE(n->FirstToRight);
  EXPECT_FLOAT_EQ(n->MovingWidth, 12);
  EXPECT_FLOAT_EQ(m->MovingSpeed, 2);  // the earlier copy is its own
  EXPECT_FLOAT_EQ(m->MovingWidth, 4);
  EXPECT_TRUE(Near(both[1]->transform.LocalScale(), {4, 2, 1}));
  w.Step(5);
  EXPECT_GT(both[1]->transform.Position().x, 1);  // first towards +x

  PutPlayerAt(l, 65);
  w.Step(1);
  std::vector<SceneObject*> wheel = Clones(s, "SpiralWheel");
  ASSERT_EQ(wheel.size(), 2u);
  EXPECT_FLOAT_EQ(wheel[0]->GetComponent<SpiralSpinning>()->speed, 3);
  EXPECT_FLOAT_EQ(wheel[1]->GetComponent<SpiralSpinning>()->speed, 0.5f);
}

// With UpdateRate 1 the pass runs once a second; with 2 or more, every frame.
TEST(InstantiatingobstaclesTest, PassFrequencyFollowsWholeNumberPause) {
  struct Case {
    int rate;
    bool backAfterOneFrame;
  };
  for (Case c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{50, true}}) {
    SCOPED_TRACE("UpdateRate " + std::to_string(c.rate));
    TestWorld w;
    Scene& s = w.NewScene("Normal1");
    SceneObject* group = MakeGroup(s, "NormalBoxes");
    PlaceObstacle(s, group, "Far", {0, 0.5f, 50});
    TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {group});
    MakeRegistry(s, 30, c.rate);
    w.Step(6);
    PutPlayerAt(l, 25);
    w.Step(1);
    EXPECT_EQ(Clones(s, "NormalBox").size() == 1, c.backAfterOneFrame);
    w.StepSeconds(1.0f);
    EXPECT_EQ(Clones(s, "NormalBox").size(), 1u);  // at most one copy per record
  }
}

// Unknown or empty groups are logged and left alone; the registry holds every recorded obstacle
// whatever DiscardObjectCount says, and a count that disagrees is reported.
TEST(InstantiatingobstaclesTest, DiscardedObstaclesAndDiscardCount) {
  for (int discard : {2, 0, 3, 9, -1}) {
    SCOPED_TRACE("DiscardObjectCount " + std::to_string(discard));
    TestWorld w;
    Scene& s = w.NewScene("Normal1");
    SceneObject* keep = MakeGroup(s, "DoNotDestroy");
    PlaceObstacle(s, keep, "Kept", {0, 0.5f, 80});
    SceneObject* buffs = MakeGroup(s, "SpinningBuffs");  // no template set
    PlaceObstacle(s, buffs, "Buff", {0, 0.5f, 90});
    SceneObject* group = MakeGroup(s, "NormalBoxes");
    PlaceObstacle(s, group, "Near", {0, 0.5f, 10});
    PlaceObstacle(s, group, "Far", {0, 0.5f, 60});
    TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {keep, buffs, group});
    Instantiatingobstacles* reg = MakeRegistry(s, 30, 2, discard);
    w.Step(1);
    EXPECT_TRUE(w.log().Contains("Instantiating Objects: Kept discard in the obstacle list"));
    EXPECT_TRUE(w.log().Contains("Instantiating Objects: Buff discard in the obstacle list"));
    EXPECT_EQ(reg->Obstacles.size(), 4u);
    ASSERT_EQ(reg->obstacleData.size(), 2u);
    EXPECT_EQ(reg->obstacleData[1].name, "NormalBoxes");
    EXPECT_EQ(w.log().Contains(LogLevel::Warning, "DiscardObjectCount " + std::to_string(discard) +
                                                      " but 2 obstacles discarded"),
              discard != 2);
    PutPlayerAt(l, 100);
    w.Step(2);
    EXPECT_TRUE(keep->transform.Find("Kept"));
    EXPECT_TRUE(buffs->transform.Find("Buff"));
    EXPECT_EQ(Clones(s, "NormalBox").size(), 1u);  // the far box always comes back
  }
}

// On every shipped course, once the player is past the last obstacle each managed obstacle is
// there exactly once, with the settings the course placed it with.
TEST(InstantiatingobstaclesTest, ShippedCoursesBringBackEveryObstacleAsPlaced) {
  int courses = 0;
  for (const std::string& name : ShippedScenes()) {
    SCOPED_TRACE(name);
    TestWorld w;
    ASSERT_TRUE(w.Load(name));
    Instantiatingobstacles* reg = FindObjectOfType<Instantiatingobstacles>();
    if (!reg) continue;
    ++courses;
    // Removed obstacles are still readable until the end of the frame.
    std::vector<ObstacleSettings> placed;
    float lastZ = 0;
    for (const Ref<SceneObject>& ref : reg->Obstacles) {
      Transform* parent = ref->transform.Parent();
      const std::string group = parent ? parent->Owner()->Name() : "";
      if (!reg->GetGameObject(group)) continue;
      placed.push_back(SettingsOf(*ref, group));
      lastZ = std::max(lastZ, placed.back().origin.z);
    }
    EXPECT_EQ(reg->obstacleData.size(), placed.size());
    EXPECT_FALSE(w.log().Contains(LogLevel::Warning, "DiscardObjectCount")) << w.log().Dump();

    SceneObject* player = reg->player.Get();
    ASSERT_NE(player, nullptr);
    player->GetComponent<RigidBody>()->SetKinematic(true);
    player->transform.SetPosition(Vector3(0, 0.5f, lastZ + 1));
    w.Step(2);
    std::vector<ObstacleSettings> present;
    for (SceneObject* o : SceneObject::FindAllWithTag("Obstacle")) {
      Transform* parent = o->transform.Parent();
      present.push_back(SettingsOf(*o, parent ? parent->Owner()->Name() : ""));
    }
    for (const ObstacleSettings& p : placed) {
      SCOPED_TRACE(p.group + " at z " + std::to_string(p.origin.z));
      int found = 0;
      for (const ObstacleSettings& q : present) {
        if ((q.origin - p.origin).Magnitude() > 1e-3f) continue;
        ++found;
        EXPECT_FLOAT_EQ(q.MovingWidth, p.MovingWidth);
        EXPECT_FLOAT_EQ(q.MovingSpeed, p.MovingSpeed);
        EXPECT_EQ(q.FirstToRight, p.FirstToRight);
        EXPECT_FLOAT_EQ(q.speed, p.speed);
      }
      EXPECT_EQ(found, 1);
    }
  }
  EXPECT_GE(courses, 5);
}

TEST(InstantiatingobstaclesTest, LevelWithoutObstaclesRunsAnEmptyRegistry) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  TestLevel l = TestLevel::Build(s, {.playerGravity = false});
  Instantiatingobstacles* reg = MakeRegistry(s);
  PutPlayerAt(l, 50);
  w.Step(10);
  EXPECT_TRUE(reg->obstacleData.empty());
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, ""));
}

}  // namespace
