// Mouse and touches: positions from the bottom-left, phases, deltas; phones' first touch as the
// mouse; a phone forced on a desktop using the mouse as finger 0 and Shift and Ctrl as fingers 1
// and 2; pointer-over per finger.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Checks the mouse, touches and device answers under different platform settings. This helper
// builds the config: p is the platform the game is told it runs on and host the one it really runs
// on, and the difference between them decides whether a mouse and keys play fingers. Each test
// installs its own scripted input with such a config, queues events or plays a timeline, and steps
// a frame before reading positions and phases. Touches live across frames, from Began to the frame
// that shows Ended or Canceled, so the order of steps matters.
InputServiceConfig Platform(RuntimePlatform p, RuntimePlatform host = RuntimePlatform::LinuxPlayer) {
  InputServiceConfig c;
  c.platform = p;
  c.hostPlatform = host;
  return c;
}

class InputPointer : public ::testing::Test {
 protected:
  TestWorld w;
  // Only the scene is made here. The scripted input is left to the tests because they need
  // different configs.
  void SetUp() override { w.NewScene(); }
};

TEST_F(InputPointer, MouseButtonsAndPositionFromTimeline) {
  ScriptedInput& in = InstallScriptedInput(w.engine());
  // The button events carry a position of their own and move the pointer, so no mouse_move is
  // needed before them.
  ASSERT_TRUE(in.Play("0 mouse_move 600 300\n1 mouse_down 0 640 360\n2 mouse_up 0 650 370\n"));
  w.Step();
  EXPECT_EQ(Input::MousePosition(), (Vector2{600, 300}));
  EXPECT_FALSE(Input::GetMouseButton(0));
  w.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), (Vector2{640, 360}));
  // Measured from the last frame's position: 640 - 600 = 40 and 360 - 300 = 60.
  EXPECT_EQ(Input::MouseDelta(), (Vector2{40, 60}));
  w.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 0);  // a desktop mouse is no touch
}

TEST_F(InputPointer, TouchPhasesPositionsAndDeltas) {
  ScriptedInput& in = InstallScriptedInput(w.engine());
  // Frame 3 has no line on purpose; Step(2) below runs it together with frame 4, where both
  // touches finish.
  ASSERT_TRUE(in.Play("0 touch_begin 0 100 200\n1 touch_move 0 120 200\n"
                      "2 touch_begin 3 500 50\n4 touch_end 0\n4 touch_cancel 3\n"));
  w.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  // GetTouch takes an index into the current touches, not a finger id. Finger 3 is therefore found
  // at index 1 later on.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, (Vector2{100, 200}));
  w.Step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, (Vector2{20, 0}));
  w.Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  // Finger 0 has no event in frame 2, so it turns Stationary and its delta goes back to zero.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  w.Step(2);
  ASSERT_EQ(Input::TouchCount(), 2);  // ended touches are seen in the frame they end
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The touch_end line gives no position, so the touch keeps the last one it had.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{120, 200}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  w.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));  // not a phone: touches leave the mouse alone
}

TEST_F(InputPointer, TapWithinOneFrameIsSeenBeganThenEnded) {
  ScriptedInput& in = InstallScriptedInput(w.engine());
  in.TouchBegin(0, 10, 10);
  // The end is held back for a frame. A touch has only one phase at a time, so showing both at
  // once would hide the Began from the game.
  in.TouchEnd(0);
  w.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  w.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  w.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputPointer, OnAPhoneTheFirstTouchIsMouseButtonZero) {
  // Platform and host are both Android, so this is a real phone: touches come from the device and
  // drive the mouse.
  ScriptedInput& in = InstallScriptedInput(w.engine(), Platform(RuntimePlatform::Android, RuntimePlatform::Android));
  EXPECT_TRUE(Input::IsMobilePlatform());
  // The first touch is the one that began first, whatever its id; here it is finger 2.
  in.TouchBegin(2, 300, 400);
  w.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), (Vector2{300, 400}));
  in.TouchBegin(5, 900, 100);  // a second finger does not move the mouse
  in.TouchMove(2, 310, 380);
  w.Step();
  EXPECT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::MousePosition(), (Vector2{310, 380}));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  in.TouchEnd(2);
  w.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The mouse stays released while finger 5 is down. Passing the button on would look like a
  // second click.
  w.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));  // finger 5 is still down but was not the first
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputPointer, PhoneForcedOnDesktopPlaysTheMouseAsFingerZero) {
  // The host stays LinuxPlayer by default, and it is this mismatch that turns the mouse into a
  // finger.
  ScriptedInput& in = InstallScriptedInput(w.engine(), Platform(RuntimePlatform::IPhonePlayer));
  EXPECT_EQ(Input::Platform(), RuntimePlatform::IPhonePlayer);
  in.MouseDown(200, 100);
  w.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, 100}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  in.MouseMove(250, 100);
  w.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{50, 0}));
  in.MouseUp(250, 100);
  w.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  in.MouseMove(300, 300);  // moving without the button is no touch
  w.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputPointer, ShiftAndCtrlAddFingersMirroredAcrossTheCentre) {
  ScriptedInput& in = InstallScriptedInput(w.engine(), Platform(RuntimePlatform::Android));
  // Lists fingers in the order GetTouch would number them, so the comparisons below check order as
  // well as positions.
  auto fingers = [] {
    std::vector<std::pair<int, Vector2>> out;
    for (const Touch& t : Input::Touches()) out.push_back({t.fingerId, t.position});
    return out;
  };
  using Fingers = std::vector<std::pair<int, Vector2>>;
  in.MouseMove(200, 100);
  in.PressKey("left shift");  // without the mouse button: finger 1 alone
  w.Step();
  // Shift mirrors x only, on the 1280 by 720 screen: 1280 - 200 = 1080, with y left at 100.
  EXPECT_EQ(fingers(), (Fingers{{1, {1080, 100}}}));
  EXPECT_FALSE(Input::GetMouseButton(0));  // a key's finger is no mouse button
  in.MouseDown(200, 100);
  in.PressKey("right ctrl");
  w.Step();
  // Ctrl mirrors both ways: (1280 - 200, 720 - 100) = (1080, 620). Fingers are listed by when they
  // began, so finger 1 stays ahead of finger 0.
  EXPECT_EQ(fingers(), (Fingers{{1, {1080, 100}}, {0, {200, 100}}, {2, {1080, 620}}}));
  in.MouseMove(300, 200);  // the mirrored fingers follow the mouse
  w.Step();
  // From (300, 200) the mirrored points are (980, 200) and (980, 520).
  EXPECT_EQ(fingers(), (Fingers{{1, {980, 200}}, {0, {300, 200}}, {2, {980, 520}}}));
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Moved);
  // Only finger 1 ends. It is seen as Ended for one frame at index 0, then drops out and the
  // others move up an index.
  in.ReleaseKey("left shift");
  w.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  w.Step();
  EXPECT_EQ(fingers(), (Fingers{{0, {300, 200}}, {2, {980, 520}}}));
}

TEST_F(InputPointer, OnADesktopShiftAndCtrlAreOnlyKeys) {
  // Platform and host are the same here, so nothing plays at being a phone.
  ScriptedInput& in = InstallScriptedInput(w.engine(), Platform(RuntimePlatform::LinuxPlayer));
  in.MouseDown(200, 100);
  in.PressKey("left shift");
  in.PressKey("left ctrl");
  w.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputPointer, PointerOverWidgetIsAskedPerFinger) {
  InstallScriptedInput(w.engine());
  EXPECT_FALSE(Input::IsPointerOverWidget());
  // The provider below captures this vector by reference, so it must not be called after the test
  // has returned.
  std::vector<int> asked;
  Input::SetPointerOverWidgetProvider([&](int finger) {
    asked.push_back(finger);
    return finger == 1;
  });
  EXPECT_FALSE(Input::IsPointerOverWidget());
  EXPECT_TRUE(Input::IsPointerOverWidget(1));
  // A call without a finger asks for -1, the mouse; a touch asks with its own id.
  EXPECT_EQ(asked, (std::vector<int>{-1, 1}));
  // Clearing the provider brings back the plain false answer and drops the reference to the local
  // vector.
  Input::SetPointerOverWidgetProvider(nullptr);
  EXPECT_FALSE(Input::IsPointerOverWidget(1));
}

TEST_F(InputPointer, DeviceAnswersFromOptionsAndScreenSizeFromResize) {
  InputServiceConfig c = Platform(RuntimePlatform::WindowsEditor);
  c.network = NetworkReachability::NotReachable;
  c.systemLanguage = "Japanese";
  c.screenWidth = 800;
  c.screenHeight = 600;
  ScriptedInput& in = InstallScriptedInput(w.engine(), c);
  // The config's answers are there before the first Step, whereas the resize below is read after
  // one.
  EXPECT_EQ(Input::Platform(), RuntimePlatform::WindowsEditor);
  EXPECT_FALSE(Input::IsMobilePlatform());
  EXPECT_EQ(Input::InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(Input::SystemLanguage(), "Japanese");
  EXPECT_EQ(Input::ScreenWidth(), 800);
  in.Resize(1024, 768);
  w.Step();
  EXPECT_EQ(Input::ScreenWidth(), 1024);
  EXPECT_EQ(Input::ScreenHeight(), 768);
}

TEST(InputSystemLanguage, FromLocaleNames) {
  // Chinese needs the territory as well as the language to choose the script. The C locale counts
  // as English, and a language not known gives "Unknown".
  const std::pair<const char*, const char*> table[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW.UTF-8", "ChineseTraditional"},
      {"ja_JP.UTF-8", "Japanese"},          {"en_GB.UTF-8", "English"},
      {"C", "English"},                     {"", "English"},
      {"xx_YY", "Unknown"},
  };
  for (auto [locale, name] : table) EXPECT_EQ(SystemLanguageFromLocale(locale), name) << locale;
}

}  // namespace
