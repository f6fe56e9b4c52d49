#pragma once
// One input event as a backend reports it, before the service turns the frame's events into
// state. Scripts and recordings hold the same events as text (see input_timeline.h).
#include <string>

#include "platform/input/input.h"

enum class InputEventType {
  KeyDown, KeyUp,
  MouseDown, MouseUp,  // index = button, x y = position
  MouseMove,           // x y = position (pixels from the bottom-left)
  MouseDelta,          // x y = relative motion (a locked cursor does not move)
  TouchBegin, TouchMove, TouchEnd, TouchCancel,  // index = finger, x y = position
  GyroRate,      // x y z, radians per second as the sensor reports them (bias included)
  GyroAttitude,  // x y z w
  Acceleration,  // x y z, metres per second squared, gravity included
  Text,          // text typed
  Resize,        // x y = width height in pixels
  Quit,
  PadAdded, PadRemoved,        // a game pad plugged in or pulled out
  PadButtonDown, PadButtonUp,  // index = PadButton
  PadAxisMotion,               // index = PadAxis, x = value (-1..1; triggers 0..1)
};

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  KeyCode key = KeyCode::None;
  int index = 0;
  float x = 0, y = 0, z = 0, w = 0;
  bool hasPosition = true;  // touch_end / touch_cancel may leave the position out
  std::string text;
};
