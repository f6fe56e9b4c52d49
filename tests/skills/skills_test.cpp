// The skill holder on the level base's player: pick-ups, the release by key and gesture, the
// material of each state, the clone and the arrival effect.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "skills/skill_course.h"

namespace {

const std::shared_ptr<Material>& MaterialOf(const Skills& s, const std::string& state) {
  if (state == "Buff_Jumping") return s.JumpingMaterial;
  if (state == "Buff_Spinning") return s.SpinningMaterial;
  if (state == "Buff_Shooting") return s.ShootingMaterial;
  if (state == "Buff_NonGravity") return s.NonGravityMaterial;
  return s.NormalMaterial;
}

TEST(SkillsTest, APickUpGivesItsBuffItsMaterialAndItsEffectAndNoSecondBuffIsTakenMeanwhile) {
  for (const char* state : {"Buff_Jumping", "Buff_Spinning", "Buff_Shooting", "Buff_NonGravity"}) {
    SCOPED_TRACE(state);
    SkillCourse c;
    c.Start();
    ASSERT_EQ(c.renderer->SharedMaterial(), c.skills->NormalMaterial);
    ASSERT_NE(MaterialOf(*c.skills, state), nullptr) << "the level base gives every state a material";
    c.Take(state);
    EXPECT_EQ(c.skills->CurrentState, state);
    EXPECT_TRUE(c.skills->ReleasingSkill);
    EXPECT_EQ(c.renderer->SharedMaterial(), MaterialOf(*c.skills, state));
    c.w.Step();
    EXPECT_NE(c.player->GetComponent<ArrivalEffect>()->Playing(), nullptr) << "the arrival effect replays";

    c.Take(std::string(state) == "Buff_Jumping" ? "Buff_Spinning" : "Buff_Jumping");
    EXPECT_EQ(c.skills->CurrentState, state);
    EXPECT_EQ(c.renderer->SharedMaterial(), MaterialOf(*c.skills, state));
    EXPECT_TRUE(c.w.log().Contains(LogLevel::Warning, "Skills: Failed to set new state. Still releasing skills!"));
  }
}

TEST(SkillsTest, TheReleaseKeyIsTheBoundSkillKeyInLowerCase) {
  struct Case {
    const char* bound;  // nullptr: never bound
    const char* pressed;
    bool releases;
  } cases[] = {{nullptr, "j", true}, {"K", "k", true}, {"K", "j", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.bound ? k.bound : "unbound") + ", " + k.pressed + " pressed");
    SkillCourse c;
    if (k.bound) c.w.prefs().SetString("SkillKey", k.bound);
    c.Start();
    c.Take("Buff_Spinning");
    c.Press(k.pressed);
    EXPECT_EQ(c.spinning->Enabled(), k.releases);
  }
}

// Two fingers, one on each half of the screen (1280 wide: the middle is x = 640), release once;
// the gesture is armed again only when every finger has lifted.
TEST(SkillsTest, TheTwoFingerGestureReleasesOnceWithAFingerOnEachHalf) {
  struct Case {
    const char* what;
    std::vector<float> xs;
    bool releases;
    bool armed;  // afterwards, fingers still down
  } cases[] = {{"one on each half", {300, 900}, true, false},
               {"the other way round", {1000, 100}, true, false},
               {"both on the left", {100, 300}, false, false},
               {"one on the middle line", {640, 900}, false, false},
               {"three fingers", {100, 900, 1000}, false, true},
               {"one finger", {900}, false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SkillCourse c;
    c.Start();
    c.Take("Buff_Spinning");
    for (std::size_t i = 0; i < k.xs.size(); ++i) c.input.TouchBegin(static_cast<int>(i), k.xs[i], 300);
    c.w.Step(2);
    const ReleaseSkillTouch& gesture = *c.skills;
    EXPECT_EQ(c.spinning->Enabled(), k.releases);
    EXPECT_EQ(gesture.skillToggle, k.armed);
    for (std::size_t i = 0; i < k.xs.size(); ++i) c.input.TouchEnd(static_cast<int>(i));
    c.w.Step(2);
    EXPECT_TRUE(gesture.skillToggle) << "armed again once the fingers lift";
  }
  // A gesture that disarmed on one half does not release when its fingers slide apart.
  SkillCourse c;
  c.Start();
  c.Take("Buff_Spinning");
  c.input.TouchBegin(0, 100, 300);
  c.input.TouchBegin(1, 300, 300);
  c.w.Step(2);
  c.input.TouchMove(1, 900, 300);
  c.w.Step(2);
  EXPECT_FALSE(c.spinning->Enabled());
}

// A game pad's south button releases the skill and then dives and fires, as the keys do.
TEST(SkillsTest, APadsSouthButtonReleasesTheSkillAndDivesAndFires) {
  for (const char* state : {"Buff_Jumping", "Buff_Shooting"}) {
    SCOPED_TRACE(state);
    SkillCourse c;
    ASSERT_TRUE(c.input.Play("0 pad_added"));
    c.Start();
    c.Take(state);
    auto tap = [&] {
      ASSERT_TRUE(c.input.Play("0 pad_button_down a\n6 pad_button_up a"));
      c.w.Step(7);
    };
    tap();
    if (std::string(state) == "Buff_Jumping") {
      ASSERT_TRUE(c.jumping->Enabled());
      ASSERT_TRUE(c.StepUntil([&] { return c.jumping->secondTimepoint >= 1.1f; }, 4));
      tap();
      EXPECT_TRUE(c.jumping->SprintingDown);
    } else {
      ASSERT_TRUE(c.shooting->Enabled());
      EXPECT_EQ(SkillCourse::CountTagged("Bullet"), 1);
      tap();
      EXPECT_EQ(SkillCourse::CountTagged("Bullet"), 2);
    }
  }
}

TEST(SkillsTest, ReleasingNeedsAHeldSkillAndTheBodyRunningUnderItsController) {
  SkillCourse c;
  c.Start();
  c.Press();  // normal: nothing to release
  EXPECT_FALSE(c.jumping->Enabled() || c.spinning->Enabled() || c.shooting->Enabled());
  c.Take("Buff_Jumping");
  c.movement->SetEnabled(false);
  c.Press();
  EXPECT_FALSE(c.jumping->Enabled());
  c.movement->SetEnabled(true);
  c.Press();
  EXPECT_TRUE(c.jumping->Enabled());
  EXPECT_EQ(c.skills->CurrentState, "Buff_Jumping") << "releasing does not change the state";
}

TEST(SkillsTest, TheNoGravityBuffOnlyColoursTheBodyAndRefusesEveryLaterPickUp) {
  SkillCourse c;
  c.Start();
  c.Take("Buff_NonGravity");
  c.Press();
  EXPECT_FALSE(c.jumping->Enabled() || c.spinning->Enabled() || c.shooting->Enabled());
  EXPECT_TRUE(c.rb->UseGravity());
  c.w.StepSeconds(10);
  for (const char* later : {"Buff_Jumping", "normal"}) {
    c.Take(later);
    EXPECT_EQ(c.skills->CurrentState, "Buff_NonGravity");
    EXPECT_EQ(c.renderer->SharedMaterial(), c.skills->NonGravityMaterial);
  }
}

// A pick-up with a name that is no state is a mistake in the course: it is logged and refused,
// and the next pick-up is still taken.
TEST(SkillsTest, APickUpWithAnUnknownNameIsRefusedWithoutLockingOutTheNext) {
  SkillCourse c;
  c.Start();
  c.Take("Buff_Flying");
  EXPECT_TRUE(c.w.log().Contains(LogLevel::Error, "no buffs of type Buff_Flying found!"));
  EXPECT_EQ(c.skills->CurrentState, "normal");
  EXPECT_EQ(c.renderer->SharedMaterial(), c.skills->NormalMaterial);
  c.Take("Buff_Jumping");
  EXPECT_EQ(c.skills->CurrentState, "Buff_Jumping");
}

// The clone appears when the player leaves the start line, unless the body's own arrival effect is
// switched off: then the body is hidden and the clone shown from the first frame. The start-up
// sound goes with the body's effect.
TEST(SkillsTest, TheCloneStandsInForTheBodyWhenItsArrivalEffectIsOff) {
  for (bool initEffect : {true, false}) {
    SCOPED_TRACE(initEffect ? "arrival effect on" : "arrival effect off");
    SkillCourse c;
    c.skills->PlayPlayerInitEffect = initEffect;
    c.w.Step(2);
    const Renderer* cloneRenderer = c.clone->GetComponent<Renderer>();
    EXPECT_EQ(c.renderer->Enabled(), initEffect);
    EXPECT_EQ(cloneRenderer->Enabled(), !initEffect);
    EXPECT_EQ(c.player->GetComponent<ArrivalEffect>()->Playing() != nullptr, initEffect);
    EXPECT_EQ(c.clone->GetComponent<ArrivalEffect>()->Playing() != nullptr, !initEffect) << "a shown clone arrives";
    const AudioManager* audio = SceneObject::Find("LevelBase/GameManager")->GetComponent<AudioManager>();
    EXPECT_EQ(audio->music->clip == audio->initiate, initEffect);
    c.Start();
    ASSERT_TRUE(c.StepUntil([&] { return cloneRenderer->Enabled(); }, 1)) << "the clone shows past the start line";
    EXPECT_TRUE(c.clone->GetComponent<Clone>()->appeared);
    if (initEffect) {
      c.w.Step();
      EXPECT_NE(c.clone->GetComponent<ArrivalEffect>()->Playing(), nullptr) << "the clone arrives with its effect";
    }
  }
}

// Far pick-ups are removed on load and made again from their group's template as the player comes
// near, as top-level copies: the trigger of a copy still names its state.
TEST(SkillsTest, APickUpMadeAgainByTheObstacleRegistryStillGivesItsBuff) {
  CourseOptions o;
  o.objects.push_back({{"name", "ObstacleRegistry"},
                       {"components",
                        {{{"type", "Instantiatingobstacles"},
                          {"JumpingBuffprefab", {{"template", "Prefabs/Skills/JumpingBuff"}}},
                          {"SpawnDistance", 60}}}}});
  o.objects.push_back({{"name", "JumpingBuffs"},
                       {"children",
                        {{{"template", "Prefabs/Skills/JumpingBuff"},
                          {"name", "JumpingBuff1"},
                          {"transform", {{"position", {2, 0, 150}}}}}}}});
  SkillCourse c(o);
  c.w.Step();
  EXPECT_EQ(SceneObject::Find("JumpingBuffs/JumpingBuff1"), nullptr) << "removed on load";
  c.Start();
  c.player->transform.SetPosition({2, 0.5f, 100});
  c.w.Step(3);
  SceneObject* copy = SceneObject::Find("JumpingBuff(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform.Parent(), nullptr);
  c.player->transform.SetPosition({2, 0.5f, 149});
  ASSERT_TRUE(c.StepUntil([&] { return c.skills->CurrentState == "Buff_Jumping"; }, 1));
  EXPECT_EQ(copy->transform.Position(), Vector3(2, 0, 150));
}

}  // namespace

namespace {

// The HUD names the bound skill key and J while a buff is held, in the device's wording.
TEST(SkillHintTest, NamesTheBoundKeyWhileABuffIsHeld) {
  for (bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "phone" : "computer");
    CourseOptions o;
    o.phone = phone;
    SkillCourse c(o);
    c.w.prefs().SetString("SkillKey", "K");
    c.Start();
    const Text* hint = SceneObject::Find("LevelBase/Canvas/SkillHint")->GetComponent<Text>();
    EXPECT_EQ(hint->text, "");
    c.Take("Buff_Jumping");
    c.w.Step();
    if (phone) {
      EXPECT_NE(hint->text.find("two fingers"), std::string::npos) << hint->text;
    } else {
      EXPECT_NE(hint->text.find("press K "), std::string::npos) << hint->text;
      EXPECT_NE(hint->text.find("J to dive"), std::string::npos) << hint->text;
    }
    c.skills->ReleasingSkill = false;
    c.Take("normal");
    c.w.Step();
    EXPECT_EQ(hint->text, "");
  }
}

}  // namespace
