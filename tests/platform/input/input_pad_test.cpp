// Game pads in the input service: buttons and their edges, the sticks' dead zone, the steering
// axes (d-pad before the stick; held from halfway), and pads plugged in and pulled out.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

class InputPad : public ::testing::Test {
 protected:
  TestWorld w;
  ScriptedInput& in = InstallScriptedInput(w.engine());
  void SetUp() override { w.NewScene(); }
  // Plays one frame's lines, then steps that frame.
  void Frame(std::string_view lines) {
    std::string text;
    for (std::size_t from = 0; from < lines.size();) {
      std::size_t to = lines.find(';', from);
      if (to == std::string_view::npos) to = lines.size();
      text += "0 " + std::string(lines.substr(from, to - from)) + "\n";
      from = to + 1;
    }
    ASSERT_TRUE(in.Play(text));
    w.Step();
  }
};

TEST_F(InputPad, ButtonsHeldAndTheirEdges) {
  Frame("pad_added;pad_button_down a");
  EXPECT_EQ(Input::PadCount(), 1);
  EXPECT_TRUE(Input::PadAddedThisFrame());
  EXPECT_TRUE(Input::GetPadButton(PadButton::A));
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
  Frame("pad_button_down a");  // no second press while held
  EXPECT_FALSE(Input::PadAddedThisFrame());
  EXPECT_TRUE(Input::GetPadButton(PadButton::A));
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A));
  Frame("pad_button_up a");
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
  EXPECT_FALSE(Input::AnyKeyDown());  // pads are not keys
}

TEST_F(InputPad, SteeringAxesFromTheStickPastItsDeadZoneOrTheDpad) {
  struct Case {
    const char* lines;
    float axis;      // GetPadAxis(LeftX)
    float steering;  // "Pad Horizontal"
    float held;      // its raw value
  } cases[] = {
      {"pad_axis leftx 0.2", 0, 0, 0},         {"pad_axis leftx -0.6", -0.6f, -0.6f, -1},
      {"pad_axis leftx 0.4", 0.4f, 0.4f, 0},   {"pad_axis leftx 0.5", 0.5f, 0.5f, 1},
      {"pad_button_down dpleft", 0.5f, -1, -1}, {"pad_button_up dpleft;pad_axis leftx 0", 0, 0, 0},
  };
  Frame("pad_added");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Frame(c.lines);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), c.axis);
    EXPECT_FLOAT_EQ(Input::GetAxis("Pad Horizontal"), c.steering);
    EXPECT_EQ(Input::GetAxisRaw("Pad Horizontal"), c.held);
  }
  Frame("pad_axis lefty 0.9");
  EXPECT_EQ(Input::GetAxisRaw("Pad Vertical"), 1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);  // the keyboard's axes are the keyboard's
}

TEST_F(InputPad, PullingOutTheLastPadLetsGoOfEverything) {
  Frame("pad_added;pad_added;pad_button_down start;pad_axis leftx -1");
  EXPECT_EQ(Input::PadCount(), 2);
  Frame("pad_removed");
  EXPECT_TRUE(Input::PadRemovedThisFrame());
  EXPECT_EQ(Input::PadCount(), 1);
  EXPECT_TRUE(Input::GetPadButton(PadButton::Start));  // the other pad's backend lets go itself
  Frame("pad_removed");
  EXPECT_EQ(Input::PadCount(), 0);
  EXPECT_FALSE(Input::GetPadButton(PadButton::Start));
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::Start));
  EXPECT_EQ(Input::GetAxis("Pad Horizontal"), 0);
  Frame("pad_removed");  // one too many: nothing below none
  EXPECT_EQ(Input::PadCount(), 0);
}

}  // namespace
