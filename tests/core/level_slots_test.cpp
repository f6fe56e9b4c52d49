// The level core calls the subsystems to come through fixed listener slots, at fixed places,
// whatever order the components were created in. Stand-ins fill the slots here as those
// subsystems will: on creation, cleared on destruction.
#include <gtest/gtest.h>

#include <functional>

#include "core/level_fixture.h"
#include "core/level_slots.h"
#include "core/start_line.h"
#include "platform/audio/audio_source.h"
#include "support/scripted_input.h"

namespace {

// Fills `slot` for as long as it lives; counts its calls and runs `seen` at each.
class SlotStandIn : public Component {
 public:
  ListenerSlot* slot = nullptr;
  std::function<void()> seen = [] {};
  int calls = 0;

  void OnCreate() override {
    slot->Fill(*this, [this] {
      ++calls;
      seen();
    });
  }
  void OnDestroy() override { slot->Clear(*this); }
};

SlotStandIn* MakeStandIn(Scene& s, ListenerSlot& slot, const char* name, Transform* parent = nullptr) {
  SceneObject* o = s.CreateObject(name, parent);
  o->SetActive(false);
  auto* standIn = o->AddComponent<SlotStandIn>();
  standIn->slot = &slot;
  return standIn;
}

TEST(LevelSlotsTest, TheTutorialDelayStartsAfterTheTimeScaleAndBeforeTheStartSoundAndRelease) {
  for (bool tutorialFirst : {true, false}) {
    SCOPED_TRACE(tutorialFirst ? "tutorial created before the game manager" : "tutorial created after it");
    TestWorld w;
    w.prefs().SetFloat("Difficulty", 1.3f);
    ScriptedInput& input = InstallScriptedInput(w.engine());
    Scene& s = w.NewScene("Normal1");
    SceneObject* group = s.CreateObject("Group");
    group->SetActive(false);
    RigidBody* obstacle =
        MakeTaggedBox(s, "Swing", "Obstacle", {0, 5, 20}, {1, 1, 1}, &group->transform)->AddComponent<RigidBody>();
    SlotStandIn* tutorial = MakeStandIn(s, LevelSlots::StartDelayForTutorial, "Tutorial");
    std::vector<SceneObject*> before = {group};
    if (tutorialFirst) before.push_back(tutorial->gameObject);
    TestLevel l = TestLevel::Build(s, {.playerGravity = false}, before);
    if (!tutorialFirst) tutorial->gameObject->SetActive(true);
    bool scaled = false, frozen = false, soundPlayed = true;
    tutorial->seen = [&] {
      scaled = Time::TimeScale() == 1.3f;
      frozen = obstacle->Constraints() == RigidbodyConstraints::FreezeAll;
      soundPlayed = l.audio->music->clip == l.audio->start;
    };
    input.PressKey("j");
    w.StepSeconds(0.6f);
    ASSERT_TRUE(l.gm->IsGameStarted);
    EXPECT_EQ(tutorial->calls, 1);
    EXPECT_TRUE(scaled);
    EXPECT_TRUE(frozen);
    EXPECT_FALSE(soundPlayed);
    EXPECT_EQ(l.audio->music->clip, l.audio->start);
    EXPECT_EQ(obstacle->Constraints(), RigidbodyConstraints::None);
  }
}

TEST(LevelSlotsTest, ADisabledOrDestroyedTutorialIsNotCalled) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  SlotStandIn* disabled = MakeStandIn(s, LevelSlots::StartDelayForTutorial, "Disabled");
  SlotStandIn* destroyed = MakeStandIn(s, LevelSlots::StartDelayForTutorial, "Destroyed");
  TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {disabled->gameObject, destroyed->gameObject});
  disabled->SetEnabled(false);
  Destroy(destroyed->gameObject);
  w.Step(1);
  l.gm->GameStart();
  EXPECT_EQ(disabled->calls, 0);
}

// Leaving the start line: the HUD's progress text goes live first, then the clone appears; only the
// first clone on an active object (a hidden course segment's clone stays hidden).
TEST(LevelSlotsTest, TheCloneAppearsAfterTheProgressTextWhenThePlayerLeavesTheStartLine) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  SlotStandIn* hidden = MakeStandIn(s, LevelSlots::AppearClone, "HiddenSegmentClone");
  SlotStandIn* clone = MakeStandIn(s, LevelSlots::AppearClone, "Clone");
  TestLevel l = TestLevel::Build(s, {.playerGravity = false}, {hidden->gameObject, clone->gameObject});
  hidden->gameObject->SetActive(false);
  l.startLine->AddComponent<BoxCollider>()->SetTrigger(true);
  l.startLine->GetComponent<BoxCollider>()->SetSize({10, 10, 2});
  l.startLine->AddComponent<StartLine>();
  bool textLive = false;
  clone->seen = [&] { textLive = l.hud->enableText; };
  w.Step(3);
  EXPECT_EQ(clone->calls, 0);
  l.player->transform.SetPosition({0, 0.5f, 10});
  w.Step(3);
  EXPECT_EQ(clone->calls, 1);
  EXPECT_TRUE(textLive);
  EXPECT_EQ(hidden->calls, 0);
}

}  // namespace
