// Controls beyond the bound letters: the arrow keys and a game pad steer, the pad's south button
// starts the run, Start pauses and continues, and pulling the pad out mid-run pauses.
#include <gtest/gtest.h>

#include <functional>

#include "core/level_fixture.h"
#include "support/scripted_input.h"

namespace {

struct PadLevel {
  explicit PadLevel(const char* leftKey = nullptr) : input(InstallScriptedInput(w.engine())) {
    if (leftKey) w.prefs().SetString("LeftKey", leftKey);
    l = TestLevel::Build(w.NewScene("Normal5"));
    l.movement->falloutThreshold = 1e6f;  // no ground: keep the run going
    paused = w.scene().CreateObject("PausedPanel", &l.canvas->transform);
    l.hud->PausedPanel = paused;
    Pad("pad_added");
  }
  void Pad(const std::string& line) { ASSERT_TRUE(input.Play("0 " + line + "\n")); }
  void Start() {
    Pad("pad_button_down a");
    w.StepSeconds(0.6f);
    Pad("pad_button_up a");
    w.Step();
    ASSERT_TRUE(l.gm->IsGameStarted);
    l.rb->SetUseGravity(false);
  }
  // Sideways speed gained over half a second of `press` (then `release`).
  float Steer(const std::function<void()>& press, const std::function<void()>& release) {
    const float x0 = l.rb->Velocity().x;
    press();
    w.StepSeconds(0.5f);
    release();
    w.Step();
    return l.rb->Velocity().x - x0;
  }

  TestWorld w;
  ScriptedInput& input;
  TestLevel l;
  SceneObject* paused = nullptr;
};

TEST(PadAndArrowControlsTest, ArrowsAndThePadSteerBesideTheBoundLetters) {
  struct Case {
    const char* name;
    const char* leftKey;  // stored binding
    const char* key;      // a key held, or nullptr for the pad line
    const char* padDown;
    const char* padUp;
    int direction;  // -1 left, 1 right, 0 none
  } cases[] = {
      {"left arrow", nullptr, "left", nullptr, nullptr, -1},
      {"right arrow", nullptr, "right", nullptr, nullptr, 1},
      {"stick left past halfway", nullptr, nullptr, "pad_axis leftx -0.6", "pad_axis leftx 0", -1},
      {"stick short of halfway", nullptr, nullptr, "pad_axis leftx 0.4", "pad_axis leftx 0", 0},
      {"d-pad right", nullptr, nullptr, "pad_button_down dpright", "pad_button_up dpright", 1},
      {"A after left was bound to Q", "Q", "a", nullptr, nullptr, 0},
      {"Q after left was bound to Q", "Q", "q", nullptr, nullptr, -1},
      {"the arrow after left was bound to Q", "Q", "left", nullptr, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PadLevel p(c.leftKey);
    p.Start();
    const float dx = p.Steer(
        [&] { c.key ? p.input.PressKey(c.key) : p.Pad(c.padDown); },
        [&] { c.key ? p.input.ReleaseKey(c.key) : p.Pad(c.padUp); });
    if (c.direction == 0) EXPECT_NEAR(dx, 0, 0.5f);
    else EXPECT_GT(dx * static_cast<float>(c.direction), 10);
  }
}

TEST(PadAndArrowControlsTest, TheSouthButtonStartsAfterTheCountdown) {
  PadLevel p;
  p.Pad("pad_button_down a");
  p.w.StepSeconds(0.3f);
  EXPECT_FALSE(p.l.gm->IsGameStarted);
  p.w.StepSeconds(0.3f);
  EXPECT_TRUE(p.l.gm->IsGameStarted);
}

TEST(PadAndArrowControlsTest, StartPausesAndContinues) {
  PadLevel p;
  p.Start();
  const float scale = Time::TimeScale();
  p.Pad("pad_button_down start");
  p.w.Step();
  EXPECT_TRUE(p.paused->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0);
  p.Pad("pad_button_up start");
  p.w.Step(3);  // held or not, one press is one pause
  EXPECT_TRUE(p.paused->ActiveSelf());
  p.Pad("pad_button_down start");
  p.w.Step();
  EXPECT_FALSE(p.paused->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), scale);
}

TEST(PadAndArrowControlsTest, PullingThePadOutMidRunPauses) {
  {
    PadLevel p;
    p.Pad("pad_removed");  // before the run: nothing to hold
    p.w.Step();
    EXPECT_FALSE(p.paused->ActiveSelf());
  }
  PadLevel p;
  p.Start();
  p.Pad("pad_axis leftx -1");
  p.w.Step(5);
  p.Pad("pad_removed");
  p.w.Step();
  EXPECT_TRUE(p.paused->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(Input::GetAxis("Pad Horizontal"), 0);  // and the stick is let go
}

}  // namespace
