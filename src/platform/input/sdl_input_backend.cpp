/*
 * Turns SDL's event queue into the engine's input events once a frame. The constructor brings up
 * the SDL subsystems, Poll drains the queue and translates each event, and the destructor closes
 * devices and subsystems again. Between polls the object remembers the window size, the fingers on
 * the screen, the open pads with their held buttons, and whether the mouse is in relative mode.
 * Poll needs this state to flip coordinates, number fingers and merge pads, and ApplyCursor
 * decides which kind of mouse event it reports. With windowEventsOnly_ set the queue is still
 * drained, but only resizes and quit come out.
 */
#include "platform/input/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>
#include <set>

#include "platform/log/log.h"

// Works in two steps: symbols whose value equals ours pass by a cast, the rest go through the
// switch. The ranges leave out 65 to 90, the upper-case letters, which have no key code and so end
// as None.
KeyCode KeyCodeFromSdl(std::int32_t sym) {
  // SDL's printable keys are their ASCII characters, as are ours (letters lower-case).
  if ((sym >= 32 && sym <= 64) || (sym >= 91 && sym <= 127) || sym == SDLK_BACKSPACE ||
      sym == SDLK_TAB || sym == SDLK_RETURN || sym == SDLK_ESCAPE)
    return static_cast<KeyCode>(sym);
  switch (sym) {
    case SDLK_CLEAR: return KeyCode::Clear;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F4: return KeyCode::F4;
    case SDLK_F5: return KeyCode::F5;
    case SDLK_F6: return KeyCode::F6;
    case SDLK_F7: return KeyCode::F7;
    case SDLK_F8: return KeyCode::F8;
    case SDLK_F9: return KeyCode::F9;
    case SDLK_F10: return KeyCode::F10;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    case SDLK_F13: return KeyCode::F13;
    case SDLK_F14: return KeyCode::F14;
    case SDLK_F15: return KeyCode::F15;
    case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
#if defined(__APPLE__)
    case SDLK_RGUI: return KeyCode::RightCommand;
    case SDLK_LGUI: return KeyCode::LeftCommand;
#else
    case SDLK_RGUI: return KeyCode::RightWindows;
    case SDLK_LGUI: return KeyCode::LeftWindows;
#endif
    case SDLK_MODE: return KeyCode::AltGr;
    case SDLK_HELP: return KeyCode::Help;
    case SDLK_PRINTSCREEN: return KeyCode::Print;
    case SDLK_SYSREQ: return KeyCode::SysReq;
    case SDLK_MENU: return KeyCode::Menu;
    default: return KeyCode::None;
  }
}

namespace {

// Poll passes SDL's button and axis numbers on as our indexes without a lookup table, so the two
// orders must agree. These checks stop the build if one of the compared values or a count drifts
// apart.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A) &&
                  SDL_CONTROLLER_BUTTON_START == static_cast<int>(PadButton::Start) &&
                  SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight) &&
                  SDL_CONTROLLER_BUTTON_MISC1 == static_cast<int>(PadButton::Misc1) &&
                  SDL_CONTROLLER_BUTTON_MISC1 + 1 == kPadButtonCount,
              "pad buttons follow SDL's order");
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger) &&
                  SDL_CONTROLLER_AXIS_MAX == kPadAxisCount,
              "pad axes follow SDL's order");

// Our buttons: 0 left, 1 right, 2 middle, then the extra ones.
int ButtonIndex(Uint8 sdlButton) {
  // SDL counts left, middle, right from 1, so subtracting one would swap the right and middle
  // buttons. A button without a number here gives -1, which Poll drops.
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

}  // namespace

// Only a failure of the event subsystem leaves the object unusable: ok_ then stays false, and Poll
// and ApplyCursor return at once. Missing sensors or pads are merely logged, and the other input
// works on.
SdlInputBackend::SdlInputBackend(int screenWidth, int screenHeight, bool windowEventsOnly)
    : windowEventsOnly_(windowEventsOnly), width_(screenWidth), height_(screenHeight) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Input: SDL events unavailable: ") + SDL_GetError());
    return;
  }
  ok_ = true;
  // Touches stay touches; on phone platforms the service itself lets the first one act as the
  // mouse, so SDL's own stand-in mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (!windowEventsOnly_) {
    OpenSensors();
    // Pads already plugged in are announced as added by SDL's first events.
    pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!pads_) Log::Info(std::string("Input: no game pads: ") + SDL_GetError());
  }
}

// Device handles are closed before the subsystem they belong to is shut down. Each flag or pointer
// is set only after its own start succeeded, so the destructor undoes exactly what was started,
// even after a constructor that returned early.
SdlInputBackend::~SdlInputBackend() {
  for (auto& [id, pad] : padById_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (gyro_) SDL_SensorClose(static_cast<SDL_Sensor*>(gyro_));
  if (accel_) SDL_SensorClose(static_cast<SDL_Sensor*>(accel_));
  if (sensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (ok_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInputBackend::OpenSensors() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
    Log::Info(std::string("Input: no sensors: ") + SDL_GetError());
    return;
  }
  sensors_ = true;
  // Takes the first gyroscope and the first accelerometer that open. A failed open leaves the
  // pointer null, so a later device of the same type still gets its turn.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    SDL_SensorType type = SDL_SensorGetDeviceType(i);
    if (type == SDL_SENSOR_GYRO && !gyro_) {
      gyro_ = SDL_SensorOpen(i);
      // Sensor events carry the instance id, not the device index i, so the id is kept for
      // matching in Poll.
      if (gyro_) gyroId_ = SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(gyro_));
    } else if (type == SDL_SENSOR_ACCEL && !accel_) {
      accel_ = SDL_SensorOpen(i);
      if (accel_) accelId_ = SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(accel_));
    }
  }
  if (gyro_) Log::Info("Input: gyroscope found");
}

// Takes a device index, which is what SDL's "added" event carries. The other pad events carry the
// instance id, so the pad is filed under that.
void SdlInputBackend::OpenPad(int deviceIndex, std::vector<InputEvent>& out) {
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warning(std::string("Input: cannot open a game pad: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  if (padById_.count(id)) {  // announced twice (plugged in before the subsystem came up)
    // SDL counts the opens of a controller, so this close gives back only the second one and the
    // pad in the map stays open.
    SDL_GameControllerClose(gc);
    return;
  }
  padById_[id].controller = gc;
  const char* name = SDL_GameControllerName(gc);
  Log::Info(std::string("Input: game pad plugged in: ") + (name ? name : "unnamed"));
  InputEvent e;
  e.type = InputEventType::PadAdded;
  out.push_back(e);
}

// Button releases go out before PadRemoved, and before the map entry is erased, because PadButton
// finds the pad by its id. An id that is not in the map, such as that of a pad that failed to
// open, is ignored.
void SdlInputBackend::ClosePad(std::int32_t instanceId, std::vector<InputEvent>& out) {
  auto it = padById_.find(instanceId);
  if (it == padById_.end()) return;
  // What this pad held is let go, whatever the other pads hold.
  for (int b = 0; b < kPadButtonCount; ++b) {
    if (it->second.held & (1u << b)) PadButton(instanceId, b, false, out);
  }
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
  padById_.erase(it);
  Log::Info("Input: game pad pulled out");
  InputEvent e;
  e.type = InputEventType::PadRemoved;
  out.push_back(e);
}

// Merges all pads into one: a button goes down with the first pad that presses it and up with the
// last that lets go. If pad 1 presses A, pad 2 presses A, pad 1 releases and pad 2 releases, only
// the first and last steps give an event.
void SdlInputBackend::PadButton(std::int32_t instanceId, int button, bool down, std::vector<InputEvent>& out) {
  auto it = padById_.find(instanceId);
  if (it == padById_.end() || button < 0 || button >= kPadButtonCount) return;
  const unsigned bit = 1u << button;
  // A report that changes nothing is dropped, which also makes the flip below correct. With held =
  // 1, pressing button 3 gives bit = 8 and held = 9; releasing it gives 1 again.
  if (((it->second.held & bit) != 0) == down) return;
  it->second.held ^= bit;
  // Pressed on one pad while another holds it: no new press; let go while another holds it: held on.
  bool elsewhere = false;
  for (const auto& [id, pad] : padById_) elsewhere = elsewhere || (id != instanceId && (pad.held & bit));
  if (elsewhere) return;
  InputEvent e;
  e.type = down ? InputEventType::PadButtonDown : InputEventType::PadButtonUp;
  e.index = button;
  out.push_back(e);
}

// Gives a finger the same small id from touch-down until Poll erases it on lift. Only a touch-down
// may claim a new id; a move or lift of an unknown finger returns -1.
int SdlInputBackend::FingerIndex(std::int64_t touchId, std::int64_t fingerId, bool begin) {
  auto key = std::make_pair(touchId, fingerId);
  auto it = fingers_.find(key);
  if (it != fingers_.end()) return it->second;
  if (!begin) return -1;
  // Collects the ids in use to find the lowest gap: with 0 and 2 taken the new finger gets 1.
  std::set<int> used;
  for (const auto& [k, v] : fingers_) used.insert(v);
  int id = 0;
  while (used.count(id)) ++id;
  fingers_[key] = id;
  return id;
}

void SdlInputBackend::Poll(std::int64_t, float, std::vector<InputEvent>& out) {
  if (!ok_) return;
  // The renderer may have made its window since the last frame: learn its size.
  if (!sizeKnown_ && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    // There may be no current OpenGL window, so the focused window is the second choice. If there
    // is neither, sizeKnown_ stays false and the next Poll tries again.
    if (!w) w = SDL_GetKeyboardFocus();
    if (w) {
      SDL_GetWindowSize(w, &width_, &height_);
      sizeKnown_ = true;
      InputEvent e;
      e.type = InputEventType::Resize;
      e.x = static_cast<float>(width_);
      e.y = static_cast<float>(height_);
      out.push_back(e);
      // Text input is started here, not in the constructor, because this is the first point at
      // which a window is known to exist.
      if (!windowEventsOnly_ && !textStarted_) {
        SDL_StartTextInput();
        textStarted_ = true;
      }
    }
  }
  // Only a frame's last position of each pad axis matters; keep the timeline short.
  int axisEvent[kPadAxisCount];
  // Holds the position in out of each axis's event, -1 for none yet. Positions stay right when out
  // grows and reallocates, where pointers would not, and nothing in the loop may remove events
  // from out.
  for (int& i : axisEvent) i = -1;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    InputEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        e.type = InputEventType::Quit;
        out.push_back(e);
        continue;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          // SDL can report one resize through both event kinds; the second one matches the stored
          // size and is skipped.
          if (ev.window.data1 == width_ && ev.window.data2 == height_ && sizeKnown_) continue;
          // The size is kept at 1 or more, so a reported 0 becomes 1 in both the stored size and
          // the event.
          width_ = std::max(1, static_cast<int>(ev.window.data1));
          height_ = std::max(1, static_cast<int>(ev.window.data2));
          sizeKnown_ = true;
          e.type = InputEventType::Resize;
          e.x = static_cast<float>(width_);
          e.y = static_cast<float>(height_);
          out.push_back(e);
        }
        continue;
      default:
        break;
    }
    // Quit and window events have been dealt with above, so a script's input is not mixed with the
    // real devices.
    if (windowEventsOnly_) continue;
    switch (ev.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Repeats of a held key are dropped, so one press gives one KeyDown.
        if (ev.key.repeat) break;
        e.key = KeyCodeFromSdl(ev.key.keysym.sym);
        if (e.key == KeyCode::None) break;
        e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
        out.push_back(e);
        break;
      }
      case SDL_TEXTINPUT:
        e.type = InputEventType::Text;
        e.text = ev.text.text;
        if (!e.text.empty()) out.push_back(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Skips mouse events that SDL makes up from touches, which already arrive as finger
        // events.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        int b = ButtonIndex(ev.button.button);
        if (b < 0) break;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
        e.index = b;
        e.x = static_cast<float>(ev.button.x);
        // SDL counts y down from the top, so it is flipped: in a window 600 high, y = 100 becomes
        // 500. This relies on height_ being current.
        e.y = static_cast<float>(height_ - ev.button.y);
        out.push_back(e);
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        if (relative_) {
          // A locked cursor stays put; only its motion counts.
          e.type = InputEventType::MouseDelta;
          e.x = static_cast<float>(ev.motion.xrel);
          // A difference needs only its sign turned, not the window height: moving up gives yrel =
          // -5 and so y = 5.
          e.y = static_cast<float>(-ev.motion.yrel);
        } else {
          e.type = InputEventType::MouseMove;
          e.x = static_cast<float>(ev.motion.x);
          e.y = static_cast<float>(height_ - ev.motion.y);
        }
        out.push_back(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        bool begin = ev.type == SDL_FINGERDOWN;
        int id = FingerIndex(ev.tfinger.touchId, ev.tfinger.fingerId, begin);
        if (id < 0) break;
        e.type = begin ? InputEventType::TouchBegin
                       : ev.type == SDL_FINGERUP ? InputEventType::TouchEnd : InputEventType::TouchMove;
        e.index = id;
        // SDL gives 0..1 from the top-left of the window; we count pixels from the bottom-left.
        e.x = ev.tfinger.x * static_cast<float>(width_);
        // A touch at y = 0.25 in a window 800 high gives 0.75 * 800 = 600.
        e.y = (1.0f - ev.tfinger.y) * static_cast<float>(height_);
        out.push_back(e);
        // Done after the id was read for TouchEnd; from here on the next new finger may take the
        // id.
        if (ev.type == SDL_FINGERUP) fingers_.erase({ev.tfinger.touchId, ev.tfinger.fingerId});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        OpenPad(ev.cdevice.which, out);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(ev.cdevice.which, out);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // SDL's button order is ours up to the d-pad.
        PadButton(ev.cbutton.which, ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN, out);
        break;
      case SDL_CONTROLLERAXISMOTION: {
        const int axis = ev.caxis.axis;
        if (axis < 0 || axis >= kPadAxisCount || !padById_.count(ev.caxis.which)) break;
        e.type = InputEventType::PadAxisMotion;
        e.index = axis;
        // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1 and the
        // clamp brings it back to -1.
        e.x = std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
        // SDL's sticks point down for positive y; ours point up.
        if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) e.x = -e.x;
        if (e.x == 0) e.x = 0;  // no "-0" in recordings
        if (axisEvent[axis] >= 0) {
          // Overwrites the axis's earlier event of this poll in place: if leftx was put at
          // position 4, a later leftx value lands there too, ahead of events queued in between.
          out[static_cast<std::size_t>(axisEvent[axis])] = e;
        } else {
          axisEvent[axis] = static_cast<int>(out.size());
          out.push_back(e);
        }
        break;
      }
      case SDL_SENSORUPDATE:
        // The ids start at -1, which SDL gives to no sensor, so a sensor that was not opened
        // matches nothing here.
        if (ev.sensor.which == gyroId_) e.type = InputEventType::GyroRate;
        else if (ev.sensor.which == accelId_) e.type = InputEventType::Acceleration;
        else break;
        e.x = ev.sensor.data[0];
        e.y = ev.sensor.data[1];
        e.z = ev.sensor.data[2];
        // Only the latest sample of a frame matters; keep the timeline short.
        if (!out.empty() && out.back().type == e.type) out.back() = e;
        else out.push_back(e);
        break;
      default:
        break;
    }
  }
}

void SdlInputBackend::ApplyCursor(bool visible, CursorLockMode lock) {
  // Cursors belong to the video system, which the renderer brings up.
  if (!ok_ || windowEventsOnly_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  bool wantRelative = lock == CursorLockMode::Locked;
  if (wantRelative != relative_) {
    // relative_ changes only when SDL agrees. After a failure Poll goes on reporting positions,
    // and the next call tries again.
    if (SDL_SetRelativeMouseMode(wantRelative ? SDL_TRUE : SDL_FALSE) == 0) relative_ = wantRelative;
    else Log::Warning(std::string("Input: cannot lock the cursor: ") + SDL_GetError());
  }
  // A locked cursor is hidden even when visible is true.
  SDL_ShowCursor(visible && !wantRelative ? SDL_ENABLE : SDL_DISABLE);
}
