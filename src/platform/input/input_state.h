#pragma once
// This frame's input as the service built it from the frame's events; the Input facade reads it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/key_names.h"

struct InputState {
  // Per key code (mouse buttons are Mouse0..Mouse6): held now, went down / up this frame.
  std::array<bool, kKeyCodeLimit> held{};
  std::array<bool, kKeyCodeLimit> down{};
  std::array<bool, kKeyCodeLimit> up{};
  int heldCount = 0;
  int downCount = 0;

  Vector2 mousePosition;
  Vector2 mouseDelta;
  std::vector<Touch> touches;
  std::string text;

  // Keyboard axes after the ramp, and their raw targets (-1, 0, 1).
  float horizontal = 0, vertical = 0, jump = 0;
  float horizontalRaw = 0, verticalRaw = 0, jumpRaw = 0;

  // Game pads, all plugged in acting as one.
  int padCount = 0;
  bool padAdded = false, padRemoved = false;  // this frame
  std::array<bool, kPadButtonCount> padHeld{};
  std::array<bool, kPadButtonCount> padDown{};
  std::array<bool, kPadButtonCount> padUp{};
  // As the pad reports them, and past the dead zone.
  std::array<float, kPadAxisCount> padAxesRaw{};
  std::array<float, kPadAxisCount> padAxes{};
  // The steering axes: the d-pad, else the left stick past its dead zone.
  float padHorizontal = 0, padVertical = 0;

  bool gyroSupported = false;
  bool gyroEnabled = false;
  Quaternion gyroAttitude = Quaternion::Identity();
  Vector3 gyroRate;
  Vector3 gyroRateUnbiased;

  int screenWidth = 1280, screenHeight = 720;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string systemLanguage = "English";
  NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool cursorVisible = true;
  CursorLockMode cursorLock = CursorLockMode::None;

  // Whether a key code is held / went down / went up (false for values that are no key).
  bool Held(KeyCode c) const { return InRange(c) && held[static_cast<int>(c)]; }
  bool Down(KeyCode c) const { return InRange(c) && down[static_cast<int>(c)]; }
  bool Up(KeyCode c) const { return InRange(c) && up[static_cast<int>(c)]; }
  bool PadHeld(PadButton b) const { return PadInRange(b) && padHeld[static_cast<int>(b)]; }
  bool PadDown(PadButton b) const { return PadInRange(b) && padDown[static_cast<int>(b)]; }
  bool PadUp(PadButton b) const { return PadInRange(b) && padUp[static_cast<int>(b)]; }

 private:
  static bool InRange(KeyCode c) { return static_cast<int>(c) > 0 && static_cast<int>(c) < kKeyCodeLimit; }
  static bool PadInRange(PadButton b) { return static_cast<int>(b) >= 0 && static_cast<int>(b) < kPadButtonCount; }
};
