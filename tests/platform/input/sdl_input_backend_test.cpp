// The SDL backend under SDL's dummy video driver, fed with synthetic SDL events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/input.h"
#include "platform/input/input_service.h"
#include "platform/input/input_timeline.h"
#include "support/test_world.h"

namespace {

// Fixture that gives a test the SDL video subsystem and a hidden 800 by 600 window. Tests build
// synthetic events with Key and Finger, queue them with Push on SDL's event queue, and then drain
// them through the backend with Poll. The backend takes only sizes, not the window, so the queue
// is what connects the two.
class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver name while the video subsystem starts, so this has to come before
    // SDL_InitSubSystem. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("t", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Making the window can queue events of its own. Pumping brings them into the queue and
    // flushing throws them away; left there, they could upset the exact event counts the tests
    // check.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, so the window may still be null
    // here. It is destroyed before the video subsystem it belongs to shuts down.
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // SDL_PushEvent copies the event, so a local is enough. It returns 1 when queued, 0 when a
  // filter drops it and a negative value on error, so a filtered event fails here too. The ASSERT
  // leaves just this helper: the calling test is marked failed but runs on.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Only the key symbol is filled in. The scancode stays 0 from the zero initialisation, so the
  // expected key codes depend on the symbol alone.
  SDL_Event Key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
  // The fixed touchId makes all fingers belong to one device.
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 77;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Events the backend reports for one poll, resizes left out.
  std::vector<InputEvent> Poll(InputBackend& b) {
    // Resizes are filtered out because the tests index into the result by position, and a window
    // size report would shift those positions.
    std::vector<InputEvent> out, kept;
    b.Poll(0, 1.0f / 60, out);
    for (auto& e : out)
      if (e.type != InputEventType::Resize) kept.push_back(e);
    return kept;
  }
  // Null until SetUp succeeds in creating it; Key and the resize test read its id.
  SDL_Window* window = nullptr;
};

TEST_F(SdlInput, KeysTextAndMouseFromTheBottomLeft) {
  auto backend = MakeSdlInputBackend(800, 600);
  ASSERT_TRUE(backend);
  InputBackend& b = *backend;
  Push(Key(SDL_KEYDOWN, SDLK_j));
  Push(Key(SDL_KEYDOWN, SDLK_j, 1));  // repeats are no new press
  // A release with no press before it is still expected as a KeyUp.
  Push(Key(SDL_KEYUP, SDLK_LSHIFT));
  Push(Key(SDL_KEYDOWN, SDLK_KP_4));
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "ab", sizeof t.text.text);
  Push(t);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_RIGHT;
  m.button.x = 100;
  m.button.y = 50;
  Push(m);
  SDL_Event mm{};
  mm.type = SDL_MOUSEMOTION;
  mm.motion.which = SDL_TOUCH_MOUSEID;  // SDL's stand-in for a finger: dropped
  Push(mm);
  auto ev = Poll(b);
  // Seven events went in. The repeated j and the touch-made mouse motion are dropped, which leaves
  // five in the order they were pushed.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].type, InputEventType::KeyDown);
  EXPECT_EQ(ev[0].key, KeyCode::J);
  EXPECT_EQ(ev[1].type, InputEventType::KeyUp);
  EXPECT_EQ(ev[1].key, KeyCode::LeftShift);
  EXPECT_EQ(ev[2].key, KeyCode::Keypad4);
  EXPECT_EQ(ev[3].text, "ab");
  EXPECT_EQ(ev[4].type, InputEventType::MouseDown);
  // SDL numbers the right button 3, after left and middle, while the input event counts it as 1.
  EXPECT_EQ(ev[4].index, 1);
  EXPECT_EQ(ev[4].x, 100.0f);
  // SDL measures y from the top and the input event from the bottom: 600 - 50 = 550.
  EXPECT_EQ(ev[4].y, 550.0f);
}

TEST_F(SdlInput, FingersGetSmallIdsAndPixelsFromTheBottomLeft) {
  auto backend = MakeSdlInputBackend(800, 600);
  ASSERT_TRUE(backend);
  InputBackend& b = *backend;
  Push(Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 1.0f));
  Push(Finger(SDL_FINGERUP, 123456789, 0.25f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 555, 0.0f, 0.0f));  // takes the freed id 0
  Push(Finger(SDL_FINGERMOTION, 42, 0.1f, 0.1f));  // unknown finger: dropped
  auto ev = Poll(b);
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].type, InputEventType::TouchBegin);
  EXPECT_EQ(ev[0].index, 0);
  // Fractions become pixels with y flipped: 0.25 * 800 = 200 and (1 - 0.25) * 600 = 450. By the
  // same rule the second finger's y of 1.0 becomes 0, and the last one's 0.0 becomes 600.
  EXPECT_EQ(ev[0].x, 200.0f);
  EXPECT_EQ(ev[0].y, 450.0f);
  EXPECT_EQ(ev[1].index, 1);
  EXPECT_EQ(ev[1].y, 0.0f);
  EXPECT_EQ(ev[2].type, InputEventType::TouchEnd);
  // The release must carry the index handed out at the touch's start, even though another finger
  // began in between.
  EXPECT_EQ(ev[2].index, 0);
  EXPECT_EQ(ev[3].index, 0);
  EXPECT_EQ(ev[3].y, 600.0f);
}

TEST_F(SdlInput, ResizeAndQuitReachTheGame) {
  TestWorld w;
  w.NewScene();
  // The starting size differs from 1024 by 512 on purpose, so the sizes read after the step can't
  // be left over from construction.
  w.engine().AddService(std::make_unique<InputService>(MakeSdlInputBackend(1280, 720)));
  // The real window is resized along with the pushed event, so the window and the event agree on
  // the size.
  SDL_SetWindowSize(window, 1024, 512);
  SDL_Event r{};
  r.type = SDL_WINDOWEVENT;
  r.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  r.window.windowID = SDL_GetWindowID(window);
  r.window.data1 = 1024;
  r.window.data2 = 512;
  Push(r);
  // Pushed events take effect in a Step. The quit flag is checked after this one to show that a
  // resize alone doesn't raise it.
  w.Step();
  EXPECT_EQ(Input::ScreenWidth(), 1024);
  EXPECT_EQ(Input::ScreenHeight(), 512);
  EXPECT_FALSE(w.engine().QuitRequested());
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  w.Step();
  EXPECT_TRUE(w.engine().QuitRequested());
}

TEST_F(SdlInput, ScriptedRunPumpsOnlyWindowEvents) {
  // The third argument selects the scripted mode. The key press pushed below must not show up in
  // the poll, while the quit still does.
  auto backend = MakeSdlInputBackend(800, 600, true);
  ASSERT_TRUE(backend);
  InputBackend& b = *backend;
  Push(Key(SDL_KEYDOWN, SDLK_j));
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  auto ev = Poll(b);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, InputEventType::Quit);
}

TEST_F(SdlInput, KeySymbolsBecomeKeyCodes) {
  const std::pair<SDL_Keycode, KeyCode> table[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Alpha0},
      {SDLK_SPACE, KeyCode::Space},   {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete}, {SDLK_UP, KeyCode::UpArrow},
      {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_F12, KeyCode::F12},     {SDLK_RCTRL, KeyCode::RightControl},
      {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_MINUS, KeyCode::Minus},
      {SDLK_VOLUMEUP, KeyCode::None},
  };
  auto backend = MakeSdlInputBackend(800, 600);
  ASSERT_TRUE(backend);
  for (auto [sym, code] : table) {
    // Each symbol gets its own poll, so a row that yields nothing can't shift the events of the
    // next row.
    Push(Key(SDL_KEYDOWN, sym));
    auto ev = Poll(*backend);
    // A symbol without a key code must give no event at all, rather than an event that carries
    // None.
    if (code == KeyCode::None) {
      EXPECT_TRUE(ev.empty()) << SDL_GetKeyName(sym) << " has no key code";
      continue;
    }
    ASSERT_EQ(ev.size(), 1u) << SDL_GetKeyName(sym);
    EXPECT_EQ(ev[0].key, code) << SDL_GetKeyName(sym);
  }
}

// A pad through SDL's game-controller interface, played by SDL's virtual joystick: plugged in
// while running, its buttons and sticks (y up, the frame's last position only), and pulled out
// with a button still held.
TEST_F(SdlInput, GamePadsPlugInReportAndPullOut) {
  // The test's hidden window never has the focus SDL waits for before it reports a pad.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  auto backend = MakeSdlInputBackend(800, 600);
  ASSERT_TRUE(backend);
  // An empty poll before the device is attached shows that no pad was there already, so the
  // PadAdded below belongs to the virtual one.
  EXPECT_TRUE(Poll(*backend).empty());
  // The device gets as many axes and buttons as SDL's controller enums have, and no hats, so those
  // enum values serve directly as axis and button numbers below.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(device));
  // The test needs its own open handle to set the virtual buttons and axes.
  SDL_Joystick* joy = SDL_JoystickOpen(device);
  ASSERT_NE(joy, nullptr) << SDL_GetError();
  auto ev = Poll(*backend);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, InputEventType::PadAdded);

  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
  // SDL_JoystickUpdate turns the virtual state into events. Two updates before a single poll make
  // leftx change twice within one frame, to -20000 and then to 32767.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -20000);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 16384);
  SDL_JoystickUpdate();
  ev = Poll(*backend);
  std::vector<std::string> lines;
  for (const InputEvent& e : ev) lines.push_back(FormatInputEvent(e));
  // The value -20000 must not appear: leftx is listed once, ahead of the buttons where it first
  // changed, but with its last value. For lefty, 16384 / 32767 = 0.50001526, negated because SDL's
  // stick y grows downwards.
  EXPECT_EQ(lines, (std::vector<std::string>{"pad_axis leftx 1", "pad_button_down a", "pad_button_down start",
                                             "pad_axis lefty -0.50001526"}));

  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 0);
  SDL_JoystickUpdate();
  SDL_JoystickClose(joy);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  lines.clear();
  for (const InputEvent& e : Poll(*backend)) lines.push_back(FormatInputEvent(e));
  // The test released only start. Nothing here centred the stick or let go of a, yet both must be
  // reported as returned to rest before pad_removed, so that no input stays stuck.
  EXPECT_EQ(lines, (std::vector<std::string>{"pad_button_up start", "pad_axis leftx 0", "pad_axis lefty 0",
                                             "pad_button_up a", "pad_removed"}));
}

}  // namespace
