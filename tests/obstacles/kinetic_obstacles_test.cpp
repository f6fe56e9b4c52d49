/*
 * Runs the moving obstacles in small scenes and checks where and when they act: spinning wheels,
 * sliding boxes, side hammers, dropping boxes, air lifters and the path-following cube. A test
 * typically builds a world, places a shipped template or a bare object, puts the player at a
 * chosen distance and steps frames before reading the result. Stored difficulty is written before
 * the scene is made, because the obstacles take it from the preferences. Cases sit just inside and
 * just outside a limit, so a changed comparison or factor shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "obstacles/air_lifter.h"
#include "obstacles/dropping_box.h"
#include "obstacles/npc_cube.h"
#include "obstacles/obstacle_fixture.h"
#include "obstacles/side_hammer.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_shake/camera_shaker.h"
#include "platform/paths/path_follower.h"
#include "support/scripted_input.h"

namespace {

// A missing template is recorded as a failure without ending the test, and null is returned.
// Callers therefore assert on the result before using it.
SceneObject* Copy(Scene& s, const char* path, Vector3 pos) {
  SceneObject* t = s.LoadTemplate(path);
  EXPECT_NE(t, nullptr) << path;
  return t ? Instantiate(t, pos, Quaternion::Identity()) : nullptr;
}

// Effect clips the hub's audio manager started, by resource path.
int EffectsPlayed(const TestLevel& l, const std::string& clip) {
  // Counts the hub's audio sources by clip name without asking whether they still play, so an
  // effect that has already ended is counted as long as its source exists.
  int n = 0;
  for (AudioSource* a : l.hub->GetComponents<AudioSource>()) {
    if (a->clip && a->clip->Name() == clip) ++n;
  }
  return n;
}

// A body tagged and named as asked, gravity off, that the test moves by hand.
SceneObject* MakeBody(Scene& s, const char* name, const char* tag, Vector3 pos) {
  SceneObject* o = s.CreateObject(name);
  o->SetTag(tag);
  o->transform.SetPosition(pos);
  // Without gravity the body stays where the test puts it, and any speed it gains comes from the
  // obstacle.
  o->AddComponent<RigidBody>()->SetUseGravity(false);
  o->AddComponent<BoxCollider>();
  return o;
}

// Speed is in turns per second: 0.25 s at speed 1 is a quarter turn, 90 degrees, and at 0.5 it is
// 45. A negative speed leaves the wheel at 0 instead of turning it backwards.
TEST(SpiralSpinningTest, TurnsAboutWorldZReplacingItsPlacedRotation) {
  struct Case {
    float speed;
    float rotZAfterQuarterSecond;
  };
  for (Case c : {Case{1, 90}, Case{0.5f, 45}, Case{0, 0}, Case{-1, 0}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    TestWorld w;
    Scene& s = w.NewScene();
    SceneObject* o = s.CreateObject("Wheel");
    // The object stays inactive while it is set up, so the component first runs with the rotation
    // and speed given here.
    o->SetActive(false);
    o->transform.SetRotation(Quaternion::Euler(30, 40, 0));
    o->AddComponent<SpiralSpinning>()->speed = c.speed;
    o->SetActive(true);
    w.Step(15);  // 0.25 s
    SpiralSpinning* sp = o->GetComponent<SpiralSpinning>();
    EXPECT_NEAR(sp->rotZ, c.rotZAfterQuarterSecond, 1e-2f);
    // The placed tilt of 30 and 40 degrees must be gone: the comparison is with a pure turn about
    // z.
    EXPECT_LT(Quaternion::Angle(o->transform.Rotation(), Quaternion::Euler(0, 0, c.rotZAfterQuarterSecond)), 0.05f);
  }
  // A full turn wraps round to the start of the next.
  TestWorld w;
  SceneObject* o = w.NewScene().CreateObject("Wheel");
  o->AddComponent<SpiralSpinning>()->speed = 1;
  // 1.25 turns are 450 degrees, which wraps to 90.
  w.Step(75);  // 1.25 s
  EXPECT_NEAR(o->GetComponent<SpiralSpinning>()->rotZ, 90, 0.05f);
}

TEST(MovingBoxTest, SlidesFromTheMiddleFirstInItsFirstDirection) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "FirstToRight" : "first to the left");
    TestWorld w;
    SceneObject* o = w.NewScene().CreateObject("Box");
    // Held inactive until position, width and direction are set, because the ends of the slide are
    // worked out from them on activation.
    o->SetActive(false);
    o->transform.SetPosition(Vector3(2, 1, 30));
    MovingBox* m = o->AddComponent<MovingBox>();
    m->MovingWidth = 4;
    m->MovingSpeed = 1;
    m->FirstToRight = right;
    o->SetActive(true);
    // The slide is centred on the placed x: 2 - 4 / 2 = 0 on the left and 0 + 4 = 4 on the right.
    EXPECT_FLOAT_EQ(m->originalPosX, 0);
    EXPECT_FLOAT_EQ(m->targetPosX, 4);
    w.Step(3);
    // Three frames are enough to see the direction, long before the box can reach an end and turn
    // round.
    EXPECT_EQ(o->transform.Position().x > 2, right);
    // Over two crossings it reaches both ends, never leaves the slide, and keeps y and z.
    float lo = 10, hi = -10;
    // Both extremes start outside the slide, so the first frame replaces them and the final values
    // come from real positions.
    for (int i = 0; i < 150; ++i) {
      w.Step(1);
      const Vector3 p = o->transform.Position();
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
      EXPECT_FLOAT_EQ(p.y, 1);
      EXPECT_FLOAT_EQ(p.z, 30);
    }
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 4);
  }
}

// Touching the player or a bullet disables the component, other tags do not, and the flag switches
// the rule off even for the player.
TEST(MovingBoxTest, StopsForGoodOnTouchingThePlayerOrABullet) {
  struct Case {
    const char* tag;
    bool disableOnCollision;
    bool stops;
  };
  const Case cases[] = {{"Player", true, true}, {"Bullet", true, true}, {"Ground", true, false},
                        {"Player", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.disableOnCollision ? "" : ", DisableOnPlayerCollision off"));
    TestWorld w;
    Scene& s = w.NewScene();
    SceneObject* box = s.CreateObject("Box");
    box->SetActive(false);
    box->SetTag("Obstacle");
    box->transform.SetPosition(Vector3(0, 0.5f, 10));
    box->AddComponent<BoxCollider>();
    MovingBox* m = box->AddComponent<MovingBox>();
    m->MovingWidth = 6;
    m->DisableOnPlayerCollision = c.disableOnCollision;
    box->SetActive(true);
    w.Step(5);
    const float before = box->transform.Position().x;
    // Placed beside the box's current x and at the same height and depth, so the two meet wherever
    // the slide has got to.
    SceneObject* other = MakeBody(s, "Other", c.tag, Vector3(before + 0.9f, 0.5f, 10));
    w.Step(3);
    // Taking the other body away shows that the box stays stopped by itself and is not merely
    // blocked.
    other->transform.SetPosition(Vector3(20, 0.5f, 10));
    const float stoppedAt = box->transform.Position().x;
    w.Step(30);
    EXPECT_EQ(!m->Enabled(), c.stops);
    EXPECT_EQ(box->transform.Position().x == stoppedAt, c.stops);
  }
}

// The hammer swings once when the player is within `distance` along z, either side; the real
// template's clip shakes the camera and plays the punch at the impact, then holds the last pose.
TEST(SideHammerTest, SwingsAtExactlyDistanceAndItsClipShakesAndStops) {
  struct Row {
    float hammerZ;
    float playerZ;
    bool swings;
  };
  // Gaps of exactly 20 swing on both sides and 20.1 does not, so the limit itself counts as in
  // range.
  for (Row r : {Row{50, 30, true}, Row{50, 70, true}, Row{50, 29.9f, false}, Row{50, 70.1f, false}}) {
    SCOPED_TRACE("hammer " + std::to_string(r.hammerZ) + " player " + std::to_string(r.playerZ));
    TestWorld w;
    Scene& s = w.NewScene("Normal1");
    TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 0.5f, r.playerZ}, .playerGravity = false});
    SceneObject* cam = s.CreateObject("ShakeCam");
    // The shaker has to exist in the scene for the clip's shake to be measurable.
    CameraShaker* shaker = cam->AddComponent<CameraShaker>();
    SceneObject* hammer = Copy(s, "Prefabs/Obstacles/LeftHammer", {0, 0, r.hammerZ});
    ASSERT_NE(hammer, nullptr);
    SideHammer* h = hammer->GetComponent<SideHammer>();
    Transform* head = hammer->transform.Find("Pivot/Head");
    const Vector3 raised = head->Position();
    EXPECT_LT(raised.x, -4);  // a left hammer waits raised to the left
    w.Step(2);
    EXPECT_EQ(h->hasplayed, r.swings);
    EXPECT_EQ(h->anim->IsPlaying(), r.swings);
    // Rows out of range are finished here; the rest follows the clip through its impact and end.
    if (!r.swings) continue;
    EXPECT_EQ(h->hammerpunch->Name(), "SoundEffect/HammerPunch");
    w.StepSeconds(0.5f);
    EXPECT_GT(shaker->ActiveShakeCount(), 0);
    EXPECT_EQ(EffectsPlayed(l, "SoundEffect/HammerPunch"), 1);
    // A clip restarted while the player stays in range would show a smaller time after half a
    // second.
    EXPECT_GT(h->anim->CurrentTime(), 0.45f);  // played once, not restarted while the player stays near
    w.StepSeconds(0.5f);
    // Once the clip is over the animation is switched off, which leaves the head down in the
    // middle of the lane.
    EXPECT_FALSE(h->anim->Enabled());
    EXPECT_NEAR(head->Position().x, 0, 0.05f);
    EXPECT_LT(head->Position().y, 1.5f);
  }
}

// distance 20 × min(stored difficulty, 1): 14 on easy, 20 from normal up; signed, so a player
// past the box sets it off as well.
TEST(DroppingBoxTest, FallsWhenThePlayerIsNearerThanTheScaledDistance) {
  struct Case {
    std::optional<float> difficulty;
    float gap;  // box z - player z
    bool falls;
  };
  // A gap equal to the limit does not fall: with factor 1 the box holds at 20.0 and drops at 19.8.
  // Difficulty 1.6 is capped at 1 and gives the same limit, and a missing value counts as 1.
  const Case cases[] = {{0.7f, 14.2f, false}, {0.7f, 13.8f, true}, {1.0f, 20.0f, false}, {1.0f, 19.8f, true},
                        {1.6f, 20.2f, false}, {1.6f, 19.8f, true}, {std::nullopt, 19.8f, true},
                        {std::nullopt, 20.0f, false}, {1.0f, -40.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty.value_or(-1)) + " gap " + std::to_string(c.gap));
    TestWorld w;
    if (c.difficulty) w.prefs().SetFloat("Difficulty", *c.difficulty);
    Scene& s = w.NewScene("Normal1");
    TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 0.5f, 50 - c.gap}, .playerGravity = false});
    SceneObject* group = Copy(s, "Prefabs/Obstacles/DroppingBox", {0, 0, 50});
    ASSERT_NE(group, nullptr);
    DroppingBox* d = group->GetComponent<DroppingBox>();
    EXPECT_FLOAT_EQ(d->distancingFactor, std::min(c.difficulty.value_or(1), 1.0f));
    // The second child is the body that drops; the group itself stays in place.
    Transform* box = group->transform.GetChild(1);
    const float y0 = box->Position().y;
    w.StepSeconds(0.5f);
    EXPECT_EQ(!d->Enabled(), c.falls);
    // The box is held by its constraints until the release clears them all, so gravity can take
    // it.
    EXPECT_EQ(box->Owner()->GetComponent<RigidBody>()->Constraints() == RigidbodyConstraints::None, c.falls);
    EXPECT_EQ(box->Position().y < y0 - 0.5f, c.falls);
    ASSERT_TRUE(l.audio->structurecollapse);
    const std::string collapse = l.audio->structurecollapse->Name();
    // Half a second in, a released box is already falling but its sound is still to come.
    EXPECT_EQ(EffectsPlayed(l, collapse), 0);
    w.StepSeconds(0.6f);  // the collapse sound follows 1 s after the release
    EXPECT_EQ(EffectsPlayed(l, collapse), c.falls ? 1 : 0);
  }
}

// Push of one entry into the lifter's trigger: vertical velocity gained × mass / step.
float PushOnEntry(TestWorld& w, SceneObject* player) {
  RigidBody* rb = player->GetComponent<RigidBody>();
  // Moving the player out and letting a few frames pass ends the previous contact, so the return
  // below counts as a new entry.
  player->transform.SetPosition(Vector3(0, 1, -10));
  rb->SetVelocity(Vector3::Zero());
  w.Step(3);
  player->transform.SetPosition(Vector3(0, 1, 0));
  w.Step(4);
  // Turns the speed gained back into a force: a force F over one fixed step adds F × step / mass.
  // The velocity was zeroed and gravity is off, so nothing else contributes.
  const float push = rb->Velocity().y * rb->Mass() / Time::FixedDeltaTime();
  return push;
}

TEST(AirLifterTest, EasyRuleHalvesAStrongLifterAndPushesOnePointSixTimes) {
  struct Case {
    std::optional<float> difficulty;
    float pushes[3];
    float forceAfter;
  };
  // On 0.7 the first entry halves 5000 to 2500 and pushes 2500 × 1.6 = 4000. The second halves to
  // 1250 and pushes 2000; the third leaves 1250 as it is. A missing difficulty follows the easy
  // rule here, unlike the dropping box.
  const Case cases[] = {{0.7f, {4000, 2000, 2000}, 1250},
                        {std::nullopt, {4000, 2000, 2000}, 1250},
                        {1.0f, {5000, 5000, 5000}, 5000},
                        {1.6f, {5000, 5000, 5000}, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty.value_or(-1)));
    TestWorld w;
    if (c.difficulty) w.prefs().SetFloat("Difficulty", *c.difficulty);
    Scene& s = w.NewScene();
    SceneObject* player = MakeBody(s, "Player", "Player", {0, 1, -10});
    SceneObject* lifter = Copy(s, "Prefabs/Obstacles/AirLifter", {0, 0, 0});
    ASSERT_NE(lifter, nullptr);
    lifter->GetComponent<AirLifter>()->UpwardForce = 5000;
    // The three entries use the same lifter in order, since the halved force carries over from one
    // to the next.
    for (float expected : c.pushes) EXPECT_NEAR(PushOnEntry(w, player), expected, expected * 1e-3f);
    EXPECT_FLOAT_EQ(lifter->GetComponent<AirLifter>()->UpwardForce, c.forceAfter);
  }
}

TEST(AirLifterTest, EffectsFollowThePlayersDistance) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* player = s.CreateObject("Player");
  player->transform.SetPosition(Vector3(0, 1, -60));
  SceneObject* lifter = Copy(s, "Prefabs/Obstacles/AirLifter", {0, 0, 100});
  ASSERT_NE(lifter, nullptr);
  AirLifter* a = lifter->GetComponent<AirLifter>();
  struct Step {
    float playerZ;
    bool waiting, lifting;
  };
  // ActiveDistance 50, LiftDistance 3: on the first pass in range only the waiting effect comes on.
  const Step steps[] = {{40, false, false}, {60, true, false}, {98, true, true}, {110, true, false},
                        {99, true, true}, {126, false, false}, {80, true, false}};
  // The lifter stands at z 100 and the positions form one path. At 40 the player is 60 short and
  // nothing shows; at 98 the gap of 2 turns on lifting. Beyond the lifter the waiting effect ends
  // sooner: it is on 10 past and off 26 past, though 26 is less than ActiveDistance.
  for (const Step& st : steps) {
    SCOPED_TRACE("player z " + std::to_string(st.playerZ));
    player->transform.SetPosition(Vector3(0, 1, st.playerZ));
    w.Step(2);
    EXPECT_EQ(a->WaitingEffect->ActiveSelf(), st.waiting);
    EXPECT_EQ(a->LiftingEffect->ActiveSelf(), st.lifting);
  }
}

// The cube's path follower is disabled from the start and must come on when the level begins, not
// before.
TEST(NPCCubeTest, FollowerHeldUntilTheLevelStarts) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  Scene& s = w.NewScene("Normal1");
  TestLevel l = TestLevel::Build(s, {.playerGravity = false});
  SceneObject* npc = s.CreateObject("NPC");
  PathFollower* follower = npc->AddComponent<PathFollower>();
  npc->AddComponent<NPC_cube>();
  w.Step(2);
  EXPECT_FALSE(follower->Enabled());
  input.PressKey("j");
  w.StepSeconds(0.6f);
  // Asserts that the key press really started the level, without which the follower check would
  // say nothing.
  ASSERT_TRUE(l.gm->IsGameStarted);
  EXPECT_TRUE(follower->Enabled());
}

}  // namespace
