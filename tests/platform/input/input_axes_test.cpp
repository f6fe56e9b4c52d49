// The named axes: the keyboard ramp (sensitivity 3, gravity 3, snap), raw values, the mouse axes.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Drives the named axes with scripted keys and mouse motion and checks the numbers that come back.
// A test queues events on the scripted input, steps the world so that a frame takes them in, and
// then reads the static Input calls. Ramps and the pointer position carry over from step to step,
// so the checks within a test depend on their order. Each test gets a new fixture.
class InputAxes : public ::testing::Test {
 protected:
  TestWorld w;  // 1/60 s frames
  // Members are initialised in declaration order, so w must stay above this line, which calls
  // w.engine().
  ScriptedInput& in = InstallScriptedInput(w.engine());
  void SetUp() override { w.NewScene(); }
};

TEST_F(InputAxes, HorizontalRampsUpReleasesAndSnapsThroughZero) {
  in.PressKey("d");
  // A frame adds 3 * 1/60 = 0.05: one frame reads 0.05, ten read 0.5, and twenty-five would reach
  // 1.25 without the cap.
  w.Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  w.Step(9);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  w.Step(15);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // capped
  in.ReleaseKey("d");
  // Gravity takes off the same 0.05 a frame: 1 - 4 * 0.05 = 0.8.
  w.Step(4);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.8f, 1e-4f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // Reversing starts from zero at once rather than ramping back through the old side.
  in.PressKey("left");
  w.Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  in.ReleaseKey("left");
  w.Step(30);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputAxes, KeyPairsAndOpposingKeys) {
  struct Case {
    const char* keys[2];
    float horizontal, vertical;
  } cases[] = {
      {{"w", nullptr}, 0, 1},      {{"up", nullptr}, 0, 1},    {{"s", nullptr}, 0, -1},
      {{"down", nullptr}, 0, -1},  {{"a", nullptr}, -1, 0},    {{"right", nullptr}, 1, 0},
      {{"a", "d"}, 0, 0},          {{"d", "right"}, 1, 0},     {{"w", "a"}, -1, 1},
  };
  // Opposite keys cancel to 0, while two keys for the same side still give 1, not 2.
  for (const Case& c : cases) {
    for (const char* k : c.keys)
      if (k) in.PressKey(k);
    w.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.keys[0];
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.keys[0];
    for (const char* k : c.keys)
      if (k) in.ReleaseKey(k);
    // A full axis needs twenty frames to fall to zero, so forty leave nothing for the next case.
    w.Step(40);
  }
}

TEST_F(InputAxes, JumpIsSpaceAtOnce) {
  in.PressKey("space");
  w.Step();
  EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
  in.ReleaseKey("space");
  w.Step();
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
}

TEST_F(InputAxes, MouseAxesFollowMotionAlsoWhenLocked) {
  in.MouseMove(100, 100);
  w.Step();
  in.MouseMove(130, 80);
  w.Step();
  // The axis is a tenth of the motion in pixels: (130 - 100) * 0.1 = 3 and (80 - 100) * 0.1 = -2.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2.0f, 1e-5f);
  EXPECT_EQ(Input::MousePosition(), (Vector2{130, 80}));
  w.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // no motion this frame

  Input::SetCursorLock(CursorLockMode::Locked);
  Input::SetCursorVisible(false);
  EXPECT_EQ(Input::CursorLock(), CursorLockMode::Locked);
  EXPECT_FALSE(Input::CursorVisible());
  in.MouseDelta(-10, 5);
  in.MouseDelta(-2, 0);
  // Deltas queued for one frame add up: (-10 - 2) * 0.1 = -1.2.
  w.Step();
  EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), -1.2f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), 0.5f, 1e-5f);
  EXPECT_EQ(Input::MousePosition(), (Vector2{130, 80}));  // a locked cursor stays put
}

TEST_F(InputAxes, UnknownAxisReadsZeroAndLogsOnce) {
  w.Step();
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Fire1"), 0.0f);
  EXPECT_EQ(w.log().Count("Fire1"), 1);
}

}  // namespace
