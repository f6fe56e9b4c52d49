// The random portal through the engine: a start segment, a pool and an end segment, each with
// its own player body; every entry by the player (a real trigger entry) switches segments.
#include <gtest/gtest.h>

#include <set>

#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "hud/game_ui.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "player/player_movement.h"
#include "portals/random_portal.h"
#include "support/test_world.h"

namespace {

// A whole course built in code, with its first frame already run when the constructor returns.
// `pool` is the number of segments to draw from and `repeat` the number of entries that draw one
// before the end segment is due. The two are separate so that a test can run the pool dry.
struct RandomCourse {
  explicit RandomCourse(int pool, int repeat = 4) {
    Scene& s = w.NewScene("RandomTest");
    root = s.CreateObject("Level");
    // Held inactive until the portal's fields are filled, because activation runs the creation
    // callbacks, which must find the segments and texts in place.
    root->SetActive(false);
    SceneObject* hub = s.CreateObject("GameManager", &root->transform);
    hub->AddComponent<LevelManager>()->LevelChapter = 4;
    gm = hub->AddComponent<GameManagrer>();
    SceneObject* canvas = s.CreateObject("Canvas", &root->transform);
    hud = canvas->AddComponent<GameUI>();
    score = s.CreateObject("Score", &canvas->transform)->AddComponent<Text>();
    white = s.CreateObject("WhiteImage", &canvas->transform);

    start = Segment(s, "Start", 0, false);
    // Segments stand 100 apart in x, with the start at 0 and the end at -100, so a body in one is
    // far outside a portal trigger 6 wide standing at another.
    for (int i = 0; i < pool; ++i) segments.push_back(Segment(s, ("Segment" + std::to_string(i)).c_str(), 100.0f * (i + 1)));
    end = Segment(s, "End", -100);

    portalRoot = s.CreateObject("Portal", &root->transform);
    portalRoot->transform.SetPosition({0, 0, 40});
    gfx = s.CreateObject("GFX", &portalRoot->transform);
    SceneObject* trigger = s.CreateObject("Trigger", &portalRoot->transform);
    trigger->transform.SetLocalPosition({0, 1, 0});
    box = trigger->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({6, 3, 2});
    rp = trigger->AddComponent<RandomPortal>();
    rp->RepeatScene = repeat;
    rp->WhiteImage = white;
    rp->PercentageText = score;
    rp->StartScene = start;
    rp->EndScene = end;
    // Same order as `segments`, which lets the tests use `currentSceneNum` as an index into either
    // list.
    for (SceneObject* seg : segments) rp->GameScenes.emplace_back(seg);
    root->SetActive(true);
    w.Step();
  }

  // A segment at x with its end marker 18 above the portal's next place and a body at its start.
  SceneObject* Segment(Scene& s, const char* name, float x, bool withEnd = true) {
    SceneObject* seg = s.CreateObject(name, &root->transform);
    seg->transform.SetPosition({x, 0, 0});
    // The marker's height of 18 is not carried over to the portal: with the segment at x = 100 the
    // marker is at (100, 18, 50) and the portal goes to (100, 0, 50).
    if (withEnd) s.CreateObject("END", &seg->transform)->transform.SetLocalPosition({0, 18, 50});
    SceneObject* body = s.CreateObject("Player", &seg->transform);
    body->SetTag("Player");
    body->transform.SetLocalPosition({0, 1, 0});
    body->AddComponent<RigidBody>();
    body->AddComponent<BoxCollider>();
    body->AddComponent<PlayerMovement>();
    return seg;
  }

  // Every segment has a body tagged "Player", so this finds the right one only while a single
  // segment is active.
  SceneObject* ActivePlayer() const { return SceneObject::FindWithTag("Player"); }

  // Puts the active body into the portal's trigger and runs frames until it has been taken in.
  void Enter() {
    // The count tells when the entry was taken in. The cap of three frames ends the wait if it
    // never rises, and the frame after the loop lets the switch settle before a test reads the
    // result.
    const int before = rp->sceneCount;
    ActivePlayer()->transform.SetPosition(portalRoot->transform.Position() + Vector3{0, 1, 0});
    for (int i = 0; i < 3 && rp->sceneCount == before; ++i) w.Step();
    w.Step();
  }

  TestWorld w;
  SceneObject* root = nullptr;
  GameManagrer* gm = nullptr;
  GameUI* hud = nullptr;
  Text* score = nullptr;
  SceneObject* white = nullptr;
  SceneObject* start = nullptr;
  std::vector<SceneObject*> segments;
  SceneObject* end = nullptr;
  SceneObject* portalRoot = nullptr;
  SceneObject* gfx = nullptr;
  BoxCollider* box = nullptr;
  RandomPortal* rp = nullptr;
};

TEST(RandomPortalTest, EachEntryPlaysAnUnplayedSegmentThenTheEndSegment) {
  RandomCourse c(4);
  EXPECT_FALSE(c.white->ActiveSelf());
  EXPECT_TRUE(c.start->ActiveSelf());
  EXPECT_FALSE(c.end->ActiveSelf());
  for (SceneObject* s : c.segments) EXPECT_FALSE(s->ActiveSelf());

  std::set<int> played;
  // A `Ref` turns false once its object is destroyed, which a raw pointer could not show.
  Ref<SceneObject> previous = c.start;
  for (int entry = 1; entry <= 4; ++entry) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    c.Enter();
    ASSERT_EQ(c.rp->sceneCount, entry);
    const int a = c.rp->currentSceneNum;
    ASSERT_GE(a, 0);
    // `insert` reports false for a number already in the set, so four entries over a pool of four
    // must play each segment once, in whatever order they are drawn.
    EXPECT_TRUE(played.insert(a).second) << "segment " << a << " again";
    EXPECT_FALSE(previous) << "the segment just played is destroyed";
    SceneObject* seg = c.segments[a];
    EXPECT_TRUE(seg->ActiveSelf());
    EXPECT_FALSE(seg->transform.Find("END")->Owner()->ActiveSelf());
    EXPECT_EQ(c.portalRoot->transform.Position(), seg->transform.Position() + Vector3(0, 0, 50)) << "moved, not copied";
    EXPECT_TRUE(seg->transform.Find("Player")->Owner()->GetComponent<PlayerMovement>()->GameStarted);
    EXPECT_TRUE(c.gm->IsGameStarted);
    EXPECT_EQ(c.score->text, std::to_string(16 * entry) + "%") << "100 / 6 in whole numbers is 16";
    EXPECT_FLOAT_EQ(c.hud->percentage, 16.0f * entry) << "what a restart now would record";
    EXPECT_FALSE(c.hud->enableText);
    previous = seg;
  }

  // The fifth entry exceeds the repeat count of 4, so it leads to the end segment and the score
  // reaches 5 * 16 = 80.
  c.Enter();
  EXPECT_FALSE(previous);
  EXPECT_TRUE(c.end->ActiveSelf());
  EXPECT_EQ(c.score->text, "80%");
  EXPECT_FALSE(c.gfx->ActiveSelf());
  EXPECT_EQ(c.box->Size(), Vector3(10, 0, 4.022147f));
  EXPECT_EQ(c.portalRoot->transform.Position(), c.end->transform.Position() + Vector3(0, 0, 50));
  EXPECT_TRUE(c.end->transform.Find("END")->Owner()->ActiveSelf()) << "the end segment keeps its marker";
  EXPECT_TRUE(c.end->transform.Find("Player")->Owner()->GetComponent<PlayerMovement>()->GameStarted);

  // The sixth entry shows 100, not 6 * 16 = 96, so the last figure is no multiple of the step. The
  // HUD's own percentage stays at 80.
  c.Enter();
  EXPECT_EQ(c.score->text, "100%");
  EXPECT_FALSE(c.white->ActiveSelf());
  EXPECT_FLOAT_EQ(c.hud->percentage, 80) << "not won before the end line";
}

TEST(RandomPortalTest, AnEmptiedPoolWarnsAndLeavesThePlayerWithTheWhiteImageUp) {
  // Three repeats with two segments: the third entry still asks for an unplayed segment when none
  // is left. Each entry is worth 100 / (3 + 2) = 20, so the score stays at 40 after the two that
  // succeed.
  RandomCourse c(2, 3);
  c.Enter();
  c.Enter();
  const int last = c.rp->currentSceneNum;
  SceneObject* body = c.ActivePlayer();
  c.Enter();
  EXPECT_TRUE(c.w.log().Contains(LogLevel::Warning, "Haven't found suitable scene to load after 100 random numbers!"));
  EXPECT_EQ(c.rp->currentSceneNum, last);
  EXPECT_TRUE(c.white->ActiveSelf());
  EXPECT_EQ(c.ActivePlayer(), body);
  EXPECT_EQ(c.score->text, "40%");
}

TEST(RandomPortalTest, EntriesOfOtherBodiesAreIgnored) {
  RandomCourse c(2);
  SceneObject* crate = c.w.scene().CreateObject("Crate", &c.root->transform);
  crate->SetTag("Obstacle");
  // Without gravity the crate stays at the trigger's centre for all three frames, so the portal
  // has a real overlap to ignore.
  crate->AddComponent<RigidBody>()->SetUseGravity(false);
  crate->AddComponent<BoxCollider>();
  crate->transform.SetPosition(c.portalRoot->transform.Position() + Vector3{0, 1, 0});
  c.w.Step(3);
  EXPECT_EQ(c.rp->sceneCount, 0);
  EXPECT_TRUE(c.start->ActiveSelf());
}

}  // namespace
