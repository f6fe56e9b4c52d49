// Tutorial panels through the engine: they come a while after the start, hold the body and the
// countdown, go on a key or a touch high enough, and stay away once the level is won, the
// no-more-hints button is pressed or the settings' switch is off.
#include <gtest/gtest.h>

#include <string>

#include "hud/hud_level.h"
#include "hud/set_tutorial_local_config.h"
#include "hud/tutorial_manager.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/toggle.h"
#include "support/scripted_input.h"

namespace {

// A timed level with a tutorial: "TutorialPanel" beside "Score" under "Canvas", the manager on the hub.
struct TutorialLevel : HudLevel {
  explicit TutorialLevel(TestWorld& w, const std::string& scene = "Timing1")
      : HudLevel(w, 1, 2, 60, scene), w(w), input(InstallScriptedInput(w.engine())) {
    panel = w.scene().CreateObject("TutorialPanel");
    panel->transform.SetParent(&canvas->transform);
    panel->SetActive(false);
    body = player->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    tutorial = hub->AddComponent<TutorialManager>();
    tutorial->IsTutorialRequired = true;
    // As on a load, where every component exists before any is created.
    ui->tutorialManager = tutorial;
  }
  // Starts the run on the first frame, with the clock live.
  void Start() {
    w.Step(1);
    ui->enableText = true;
    manager->GameStart();
  }
  // Starts and runs until the panel is up.
  void StartAndShow() {
    Start();
    w.StepSeconds(1.05f);
    ASSERT_TRUE(panel->ActiveSelf());
  }
  bool Shown() const { return panel->ActiveSelf(); }

  TestWorld& w;
  ScriptedInput& input;
  SceneObject* panel;
  RigidBody* body;
  TutorialManager* tutorial;
};

TEST(TutorialsTest, ThePanelComesAfterItsDelayAndHoldsTheBodyAndTheCountdown) {
  TestWorld w;
  TutorialLevel l(w);
  l.Start();
  w.StepSeconds(0.9f);
  EXPECT_FALSE(l.Shown());
  EXPECT_FALSE(l.body->IsKinematic());
  w.StepSeconds(0.15f);
  EXPECT_TRUE(l.Shown());
  EXPECT_FALSE(SceneObject::Find("Score"));
  EXPECT_TRUE(l.body->IsKinematic());
  EXPECT_TRUE(l.tutorial->IsPausedTime);
  const float clock = l.ui->timepassed;
  w.StepSeconds(2);
  EXPECT_FLOAT_EQ(l.ui->timepassed, clock);

  l.input.Tap("space");
  w.Step(1);
  EXPECT_FALSE(l.Shown());
  EXPECT_TRUE(SceneObject::Find("Score"));
  EXPECT_FALSE(l.body->IsKinematic());
  EXPECT_FALSE(l.tutorial->IsPausedTime);
  w.Step(5);
  EXPECT_GT(l.ui->timepassed, clock);
  // At most once a load.
  w.StepSeconds(3);
  EXPECT_FALSE(l.Shown());
}

TEST(TutorialsTest, AKeyAButtonOtherThanTheLeftOrAHighTouchDismissesThePanel) {
  struct Case {
    const char* what;
    void (*act)(ScriptedInput&);
    bool dismissed;
  };
  const Case cases[] = {
      {"a key", [](ScriptedInput& in) { in.Tap("e"); }, true},
      {"the right button", [](ScriptedInput& in) { in.Click(640, 360, 1); }, true},
      {"the left button", [](ScriptedInput& in) { in.Click(640, 360, 0); }, false},
      {"a touch in the upper part", [](ScriptedInput& in) { in.TouchBegin(0, 640, 400); }, true},
      {"a touch in the lower part", [](ScriptedInput& in) { in.TouchBegin(0, 640, 200); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    TutorialLevel l(w);
    l.StartAndShow();
    c.act(l.input);
    w.Step(3);
    EXPECT_EQ(l.Shown(), !c.dismissed);
  }
}

// The button is pressed with the left button: the panel goes once that button is no longer going
// down, and the level's tutorial does not come back.
TEST(TutorialsTest, TheNoMoreHintsButtonEndsThePanelAndTheLevelsTutorial) {
  TestWorld w;
  {
    TutorialLevel l(w);
    l.StartAndShow();
    l.input.MouseDown(640, 100);
    w.Step(1);
    l.panel->AddComponent<SetTutorialLocalConfig>()->NoMoreHintOnThisLevel();
    EXPECT_TRUE(l.tutorial->ContinueWithoutPress);
    w.Step(1);
    EXPECT_FALSE(l.Shown());
    EXPECT_EQ(Prefs::GetString("IsTiming1TutorialEnabled", ""), "false");
  }
  TutorialLevel again(w);
  again.Start();
  w.StepSeconds(2);
  EXPECT_FALSE(again.Shown());
  EXPECT_FALSE(again.tutorial->Enabled());
  EXPECT_FALSE(again.body->IsKinematic());
}

// A won level keeps the key its game manager wrote: no tutorial there, while others keep theirs.
TEST(TutorialsTest, TheSwitchesStopTutorialsForOneLevelOrForAll) {
  struct Case {
    const char* what;
    void (*set)();
    bool shownInTiming1, shownInTiming2;
  };
  const Case cases[] = {
      {"nothing stored", [] {}, true, true},
      {"Timing1 won", [] { Prefs::SetString("IsTiming1TutorialEnabled", "false"); }, false, true},
      {"the settings' switch off", [] { Prefs::SetInt("GlobalTutorialConfig", 0); }, false, false},
      {"the settings' switch on, Timing1 won",
       [] {
         Prefs::SetInt("GlobalTutorialConfig", 1);
         Prefs::SetString("IsTiming1TutorialEnabled", "false");
       },
       false, true},
      {"the player's switch off", [] { Prefs::SetString("IsPlayerTutorialEnabled", "false"); }, false, false},
  };
  for (const Case& c : cases) {
    for (const char* scene : {"Timing1", "Timing2"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + scene);
      TestWorld w;
      c.set();
      TutorialLevel l(w, scene);
      l.Start();
      w.StepSeconds(1.1f);
      EXPECT_EQ(l.Shown(), std::string(scene) == "Timing1" ? c.shownInTiming1 : c.shownInTiming2);
    }
  }
}

TEST(TutorialsTest, WithContinueWithoutPressThePanelGoesOnTheNextFrame) {
  TestWorld w;
  TutorialLevel l(w);
  l.tutorial->ContinueWithoutPress = true;
  l.Start();
  for (int frame = 0; frame < 120 && !l.Shown(); ++frame) w.Step(1);
  ASSERT_TRUE(l.Shown());
  w.Step(1);
  EXPECT_FALSE(l.Shown());
  EXPECT_FALSE(l.body->IsKinematic());
}

// The switch on the menu's settings page, as the menu ships it.
TEST(TutorialsTest, TheSettingsSwitchShowsAndStoresTheGlobalSwitch) {
  for (const int stored : {1, 0}) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    TestWorld w;
    Prefs::SetInt("GlobalTutorialConfig", stored);
    ASSERT_TRUE(w.Load("new_welcome"));
    w.Step(2);
    Toggle* toggle = nullptr;
    for (Toggle* t : FindObjectsOfType<Toggle>(true)) {
      if (t->gameObject->Name() == "TutorialToggle-new") toggle = t;
    }
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->IsOn(), stored == 1);
    toggle->SetIsOn(stored != 1);
    EXPECT_EQ(Prefs::GetInt("GlobalTutorialConfig", -1), stored == 1 ? 0 : 1);
  }
}

}  // namespace

namespace {

// A shipped course's panel: its own text, with the key as the player has bound it, over the
// countdown, until Enter.
TEST(TutorialsTest, AShippedCourseShowsItsTutorialWithTheBoundKeys) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  Prefs::SetString("Language", "en");
  Prefs::SetString("ForwardKey", "e");
  ASSERT_TRUE(w.Load("Timing1"));
  input.PressKey("j");
  w.StepSeconds(1.7f);
  Transform* canvas = &SceneObject::Find("LevelBase/Canvas")->transform;
  SceneObject* panel = canvas->Find("TutorialPanel")->Owner();
  ASSERT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(canvas->Find("Score")->Owner()->ActiveSelf());
  const Text* body = canvas->Find("TutorialPanel/TutorialCard/Timing1Tutorial")->Owner()->GetComponent<Text>();
  EXPECT_NE(body->text.find("Tap E for a burst forward."), std::string::npos) << body->text;
  input.Tap("return");
  w.Step(2);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(canvas->Find("Score")->Owner()->ActiveSelf());
}

}  // namespace
