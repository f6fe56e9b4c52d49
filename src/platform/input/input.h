#pragma once
// This frame's input: keys, mouse, axes, touches, gyroscope and device answers. Fed once per frame
// by a backend (SDL for the real game, scripted for tests and replays) through InputService.
// With no input service every query answers "nothing pressed" and desktop defaults.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// Key codes in one ascending order (the numbering Unity uses, so stored values stay familiar);
// each has a name ("a".."z", "0".."9", "space", "escape", "return", "left shift", "up", "f1"...).
// Only the letter keys have names made of one letter.
enum class KeyCode : int {
  None = 0,
  Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
  Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Percent = 37, Ampersand = 38,
  Quote = 39, LeftParen = 40, RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44, Minus = 45,
  Period = 46, Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
  LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftCurlyBracket = 123, Pipe = 124, RightCurlyBracket = 125, Tilde = 126, Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269,
  KeypadPlus = 270, KeypadEnter = 271, KeypadEquals = 272,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
  Insert = 277, Home = 278, End = 279, PageUp = 280, PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
  Numlock = 300, CapsLock = 301, ScrollLock = 302,
  RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306,
  RightAlt = 307, LeftAlt = 308, RightCommand = 309, LeftCommand = 310,
  LeftWindows = 311, RightWindows = 312, AltGr = 313, Help = 315, Print = 316, SysReq = 317,
  Break = 318, Menu = 319,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

// Game pad buttons and axes, in the order and with the names of SDL's game-controller interface
// ("a" is the south button). Every pad plugged in acts as one: a button is held while any pad
// holds it.
enum class PadButton : int {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Misc1,  // the share or capture button of newer pads
};
inline constexpr int kPadButtonCount = 16;
// Sticks from -1 to 1 (x right, y up), triggers from 0 to 1.
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxisCount = 6;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels from the bottom-left corner
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, WindowsEditor, OSXEditor, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class CursorLockMode { None, Locked, Confined };

class Input {
 public:
  // Keys by name ("j", "space", "left shift") or by code. An unknown name logs once and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetKey(KeyCode code);
  static bool GetKeyDown(KeyCode code);
  static bool GetKeyUp(KeyCode code);
  // Any key or mouse button went down this frame.
  static bool AnyKeyDown();
  // Any key or mouse button is held.
  static bool AnyKey();
  // Every key code in ascending order, and the name of one ("" for None).
  static const std::vector<KeyCode>& AllKeyCodes();
  static std::string KeyName(KeyCode code);
  // The code of a key name, KeyCode::None when no key has it.
  static KeyCode KeyFromName(std::string_view name);
  // Text typed this frame (for input fields).
  static const std::string& InputString();

  // Buttons 0 (left), 1 (right), 2 (middle).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom-left corner.
  static Vector2 MousePosition();
  // Mouse motion this frame in pixels (also while the cursor is locked).
  static Vector2 MouseDelta();

  // "Horizontal", "Vertical" (-1..1 with a ramp), "Mouse X", "Mouse Y", "Jump", and the pad's
  // "Pad Horizontal", "Pad Vertical" (the left stick past its dead zone, the d-pad as full
  // deflection). Unknown names log once and read 0.
  static float GetAxis(std::string_view name);
  // The same without the ramp: -1, 0 or 1 for the keyboard axes; for the pad's, -1 or 1 once
  // the stick is pushed at least halfway (or the d-pad is held), else 0.
  static float GetAxisRaw(std::string_view name);

  // Game pads: how many are plugged in, whether one was plugged in or pulled out this frame.
  static int PadCount();
  static bool PadAddedThisFrame();
  static bool PadRemovedThisFrame();
  // A button held, gone down or up this frame (on any pad).
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  static bool GetPadButtonUp(PadButton button);
  // An axis past its dead zone (0 inside it).
  static float GetPadAxis(PadAxis axis);

  static int TouchCount();
  // The touch at an index (0..TouchCount()-1); other indices log and give a default touch.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();

  // Whether the pointer (the mouse for -1, or the given finger) is over an interactable widget.
  static bool IsPointerOverWidget(int fingerId = -1);
  // Set by the widget layer (nullptr clears). It lives for the whole process, so it should look
  // its state up through Engine::Current() rather than hold pointers into one engine.
  static void SetPointerOverWidgetProvider(std::function<bool(int fingerId)> provider);
  // Whether a widget takes the keyboard this frame: a field taking text or an open drop-down
  // list, also in the frame whose keys (Escape, Return) closed it. A page that goes back on
  // Escape should not while this holds.
  static bool IsWidgetUsingKeyboard();
  // Set by the widget layer (nullptr clears), on the same terms as the pointer provider.
  static void SetWidgetUsingKeyboardProvider(std::function<bool()> provider);

  static bool GyroSupported();
  static bool GyroEnabled();
  // Switching on a missing gyroscope does nothing.
  static void SetGyroEnabled(bool on);
  // Identity / zero unless the gyroscope is present and enabled.
  static Quaternion GyroAttitude();
  // Radians per second in the device's frame (x right, y up, z out of the screen).
  static Vector3 GyroRotationRateUnbiased();
  static Vector3 GyroRotationRate();

  static bool CursorVisible();
  static void SetCursorVisible(bool visible);
  static CursorLockMode CursorLock();
  static void SetCursorLock(CursorLockMode mode);

  static int ScreenWidth();
  static int ScreenHeight();
  static RuntimePlatform Platform();
  // Android or iOS.
  static bool IsMobilePlatform();
  // The system language as a name ("English", "ChineseSimplified", "Japanese"...).
  static std::string SystemLanguage();
  static NetworkReachability InternetReachability();
};

// Whether a platform is a phone (Android, iOS).
bool IsPhonePlatform(RuntimePlatform platform);
// The platform this build runs on.
RuntimePlatform HostPlatform();
