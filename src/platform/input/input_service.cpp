/*
 * Turns the events of each frame into the InputState that queries read. BeginFrame polls the
 * backend, clears what lasts a single frame, applies the events in order, then derives touches,
 * axes, pad and gyroscope values from the result. Touches live in tracks that outlast a frame, so
 * phases and deltas can be worked out against the frame before. With a phone platform configured
 * on a host that is no phone, the mouse and the Shift and Ctrl keys also make emulated touches; on
 * a phone platform the first real touch acts as mouse button 0.
 */
#include "platform/input/input_service.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/scene_manager.h"
#include "platform/log/log.h"

namespace {

// Lands exactly on the target instead of overshooting: from 0.95 towards 1 with a step of 0.1 the
// result is 1.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// The keyboard axes' ramp: towards the target at `sensitivity` per second, back to rest at
// `gravity` per second; with snap, reversing direction starts again from zero.
float Ramp(float value, float target, float dt, float gravity, float sensitivity) {
  if (target != 0) {
    // With value 0.6, target -1, dt 0.1 and sensitivity 3, the value drops to 0 and then moves to
    // -0.3 in the same call.
    if (value != 0 && (value > 0) != (target > 0)) value = 0;
    return MoveTowards(value, target, sensitivity * dt);
  }
  return MoveTowards(value, 0, gravity * dt);
}

bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

std::string LocaleFromEnvironment() {
  // In order of precedence: LC_ALL overrides the others and LANG is the fallback. A variable set
  // to nothing counts as unset.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return {};
}

}  // namespace

bool IsPhonePlatform(RuntimePlatform p) {
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

RuntimePlatform HostPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

std::string SystemLanguageFromLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
  // Cuts off region, encoding and modifier: "pt_BR.UTF-8" becomes "pt". With no separator the
  // whole string is kept.
  std::string_view lang = locale.substr(0, locale.find_first_of("_.@"));
  if (lang == "zh") {
    // The two characters after the separator: "zh_TW.UTF-8" gives "TW". The size check matters
    // because substr throws when it starts past the end, as it would for a plain "zh", which ends
    // up as ChineseSimplified.
    std::string_view region = locale.size() > 3 ? locale.substr(3, 2) : std::string_view{};
    return (region == "TW" || region == "HK" || region == "MO") ? "ChineseTraditional" : "ChineseSimplified";
  }
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"}, {"ja", "Japanese"}, {"ko", "Korean"},     {"fr", "French"},
      {"de", "German"},  {"es", "Spanish"},  {"it", "Italian"},    {"pt", "Portuguese"},
      {"ru", "Russian"}, {"nl", "Dutch"},    {"sv", "Swedish"},    {"pl", "Polish"},
      {"tr", "Turkish"}, {"ar", "Arabic"},   {"th", "Thai"},       {"vi", "Vietnamese"},
  };
  for (const auto& [code, name] : kNames)
    if (lang == code) return name;
  return "Unknown";
}

InputService::InputService(std::unique_ptr<InputBackend> backend, InputServiceConfig config)
    : backend_(std::move(backend)), config_(std::move(config)) {
  state_.platform = config_.platform.value_or(config_.hostPlatform);
  // Emulation needs both halves: a phone as the platform played and a host that is not one. On a
  // real phone the touches come from the device.
  emulatingPhone_ = IsPhonePlatform(state_.platform) && !IsPhonePlatform(config_.hostPlatform);
  state_.network = config_.network.value_or(NetworkReachability::ReachableViaLocalAreaNetwork);
  state_.systemLanguage = config_.systemLanguage.empty() ? SystemLanguageFromLocale(LocaleFromEnvironment())
                                                         : config_.systemLanguage;
  state_.screenWidth = std::max(1, config_.screenWidth);
  state_.screenHeight = std::max(1, config_.screenHeight);
  // The configuration can declare a gyroscope on a host without a sensor; in emulation the arrow
  // keys can then drive it. Settled here once, and SetGyroEnabled relies on it.
  state_.gyroSupported = config_.gyro || (backend_ && backend_->HasGyroSensor());
}

InputService::~InputService() = default;

// Asks about the frame that the next BeginFrame will poll, so it has to be called before that
// BeginFrame.
std::optional<float> InputService::NextFrameTime() const {
  return backend_ ? backend_->FrameTime(frame_) : std::nullopt;
}

void InputService::BeginFrame(float unscaledDt) {
  std::int64_t frame = frame_++;
  events_.clear();
  if (backend_) backend_->Poll(frame, unscaledDt, events_);

  // Edges, counts of presses, motion and text belong to one frame and start empty. Held keys, held
  // pad buttons and the mouse position carry over.
  state_.down.fill(false);
  state_.up.fill(false);
  state_.downCount = 0;
  state_.mouseDelta = {};
  state_.text.clear();
  state_.padDown.fill(false);
  state_.padUp.fill(false);
  state_.padAdded = state_.padRemoved = false;
  // Has to run before the events: it ages the existing touches, and a touch begun this frame would
  // otherwise lose its Began phase.
  PrepareTouches();
  for (const InputEvent& e : events_) Apply(e);
  // Runs after the last event so that each delta covers the whole frame, and before the state is
  // read by anyone else.
  FinishTouches();
  if (IsPhonePlatform(state_.platform)) FirstTouchAsMouse();
  UpdateAxes(unscaledDt);
  UpdatePad();
  UpdateGyro(unscaledDt);
}

void InputService::Press(KeyCode c) {
  int i = static_cast<int>(c);
  // The range check also keeps None out of the array.
  if (i <= 0 || i >= kKeyCodeLimit || state_.held[i]) return;  // key repeat is not a new press
  state_.held[i] = true;
  state_.down[i] = true;
  ++state_.heldCount;
  ++state_.downCount;
}

// A release without a press seen before is ignored, so heldCount cannot drop below zero. The down
// flag stays, so a quick tap shows both down and up in one frame.
void InputService::Release(KeyCode c) {
  int i = static_cast<int>(c);
  if (i <= 0 || i >= kKeyCodeLimit || !state_.held[i]) return;
  state_.held[i] = false;
  state_.up[i] = true;
  --state_.heldCount;
}

void InputService::MoveMouse(Vector2 p) {
  // Adds up over the frame: moves from x 10 to 14 to 20 give 4 + 6 = 10.
  state_.mouseDelta += p - state_.mousePosition;
  state_.mousePosition = p;
}

void InputService::Apply(const InputEvent& e) {
  Vector2 p{e.x, e.y};
  // Worked out for each event but used by the mouse button cases alone. The clamp keeps the code
  // within the mouse range, so button 9 counts as Mouse6.
  KeyCode button = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + std::clamp(e.index, 0, 6));
  switch (e.type) {
    case InputEventType::KeyDown:
      Press(e.key);
      // Called after any key, since KeyFingers compares with what was held before and does nothing
      // new for unrelated keys.
      if (emulatingPhone_) KeyFingers();
      break;
    case InputEventType::KeyUp:
      Release(e.key);
      if (emulatingPhone_) KeyFingers();
      break;
    case InputEventType::MouseDown:
      // The move comes first so that the press is seen at the place of the click.
      MoveMouse(p);
      Press(button);
      if (emulatingPhone_ && e.index == 0) TouchBegin(0, p, true);
      // The mirrored fingers depend on the mouse position, so they are placed again after it has
      // moved.
      if (emulatingPhone_) KeyFingers();
      break;
    case InputEventType::MouseUp:
      MoveMouse(p);
      Release(button);
      if (emulatingPhone_ && e.index == 0) TouchEnd(0, &p, TouchPhase::Ended, true);
      if (emulatingPhone_) KeyFingers();
      break;
    case InputEventType::MouseMove:
      MoveMouse(p);
      if (emulatingPhone_ && state_.Held(KeyCode::Mouse0)) TouchMove(0, p, true);
      if (emulatingPhone_) KeyFingers();
      break;
    // Adds motion without touching the position, which stays put while the cursor is locked.
    case InputEventType::MouseDelta: state_.mouseDelta += p; break;
    case InputEventType::TouchBegin: TouchBegin(e.index, p, false); break;
    case InputEventType::TouchMove: TouchMove(e.index, p, false); break;
    case InputEventType::TouchEnd:
      // Without a position the touch ends where it last was.
      TouchEnd(e.index, e.hasPosition ? &p : nullptr, TouchPhase::Ended, false);
      break;
    case InputEventType::TouchCancel:
      TouchEnd(e.index, e.hasPosition ? &p : nullptr, TouchPhase::Canceled, false);
      break;
    // Kept aside instead of going straight to the fusion, because UpdateGyro may replace it with
    // the arrow keys' tilt.
    case InputEventType::GyroRate: sensorRate_ = {e.x, e.y, e.z}; break;
    case InputEventType::GyroAttitude: fusion_.SetAttitude({e.x, e.y, e.z, e.w}); break;
    case InputEventType::Acceleration: fusion_.SetAcceleration({e.x, e.y, e.z}); break;
    case InputEventType::Text: state_.text += e.text; break;
    case InputEventType::Resize:
      state_.screenWidth = std::max(1, static_cast<int>(e.x));
      state_.screenHeight = std::max(1, static_cast<int>(e.y));
      break;
    case InputEventType::Quit: Application::Quit(); break;
    case InputEventType::PadAdded:
      ++state_.padCount;
      state_.padAdded = true;
      break;
    case InputEventType::PadRemoved:
      state_.padRemoved = true;
      state_.padCount = std::max(0, state_.padCount - 1);
      // While another pad remains, the shared buttons and axes are left as they are.
      if (state_.padCount == 0) PadGone();
      break;
    case InputEventType::PadButtonDown: PressPad(e.index, true); break;
    case InputEventType::PadButtonUp: PressPad(e.index, false); break;
    case InputEventType::PadAxisMotion:
      if (e.index >= 0 && e.index < kPadAxisCount) state_.padAxesRaw[e.index] = std::clamp(e.x, -1.0f, 1.0f);
      break;
  }
}

void InputService::PressPad(int button, bool down) {
  // A repeated report of the same state makes no edge, so padDown and padUp mark real changes.
  if (button < 0 || button >= kPadButtonCount || state_.padHeld[button] == down) return;
  state_.padHeld[button] = down;
  (down ? state_.padDown : state_.padUp)[button] = true;
}

// The last pad is gone: nothing it held stays held.
void InputService::PadGone() {
  // Goes through PressPad so that each button still held also reports up this frame.
  for (int b = 0; b < kPadButtonCount; ++b) PressPad(b, false);
  state_.padAxesRaw.fill(0);
}

void InputService::UpdatePad() {
  for (int i = 0; i < kPadAxisCount; ++i) {
    const float v = state_.padAxesRaw[i];
    // Cut off, not rescaled: just past the dead zone the axis jumps from 0 to its actual value.
    state_.padAxes[i] = std::abs(v) < kPadDeadZone ? 0 : v;
  }
  // Opposite directions cancel to 0, and the stick then decides that axis below.
  auto dpad = [&](PadButton negative, PadButton positive) {
    return (state_.PadHeld(positive) ? 1.0f : 0.0f) - (state_.PadHeld(negative) ? 1.0f : 0.0f);
  };
  const float x = dpad(PadButton::DpadLeft, PadButton::DpadRight);
  const float y = dpad(PadButton::DpadDown, PadButton::DpadUp);
  state_.padHorizontal = x != 0 ? x : state_.padAxes[static_cast<int>(PadAxis::LeftX)];
  state_.padVertical = y != 0 ? y : state_.padAxes[static_cast<int>(PadAxis::LeftY)];
}

// Shift holds finger 1 where the mouse is mirrored left to right, Ctrl finger 2 where it is
// mirrored through the centre: with the mouse as finger 0 a desktop makes two- and three-finger
// touches.
void InputService::KeyFingers() {
  // On an 800 by 600 screen with the mouse at (200, 100), finger 1 is at (600, 100) and finger 2
  // at (600, 500).
  const Vector2 m = state_.mousePosition;
  const float w = static_cast<float>(state_.screenWidth), h = static_cast<float>(state_.screenHeight);
  const struct {
    KeyCode a, b;
    Vector2 at;
  } fingers[kKeyFingers] = {{KeyCode::LeftShift, KeyCode::RightShift, {w - m.x, m.y}},
                            {KeyCode::LeftControl, KeyCode::RightControl, {w - m.x, h - m.y}}};
  for (int i = 0; i < kKeyFingers; ++i) {
    const int id = i + 1;
    // Either key of the pair holds the finger, so letting go of one Shift while the other is down
    // does not lift it.
    const bool held = state_.Held(fingers[i].a) || state_.Held(fingers[i].b);
    if (held && !keyFingerDown_[i]) TouchBegin(id, fingers[i].at, true);
    else if (held) TouchMove(id, fingers[i].at, true);
    else if (keyFingerDown_[i]) TouchEnd(id, &fingers[i].at, TouchPhase::Ended, true);
    keyFingerDown_[i] = held;
  }
}

void InputService::PrepareTouches() {
  // Ended touches were shown for the last frame and are dropped now, which frees their finger ids.
  std::erase_if(tracks_, [](const TouchTrack& t) { return Ended(t.touch.phase); });
  for (TouchTrack& t : tracks_) {
    // A touch that began and ended within the last frame showed Began then and gets its stored end
    // phase now.
    t.touch.phase = t.endPending ? t.pendingPhase : TouchPhase::Stationary;
    t.endPending = false;
    t.frameStart = t.touch.position;
  }
}

// Finds a touch that can still move or end. The source has to match as well, so events of a real
// finger do not steer an emulated one with the same id.
InputService::TouchTrack* InputService::LiveTouch(int id, bool emulated) {
  for (TouchTrack& t : tracks_)
    if (t.touch.fingerId == id && t.emulated == emulated && !Ended(t.touch.phase) && !t.endPending)
      return &t;
  return nullptr;
}

void InputService::TouchBegin(int id, Vector2 p, bool emulated) {
  // A finger id belongs to one track at a time, whether real or emulated, so the check ignores the
  // source.
  for (const TouchTrack& t : tracks_) {
    if (t.touch.fingerId == id) {
      Log::Warning("Input: finger " + std::to_string(id) + " began while already down; ignored");
      return;
    }
  }
  TouchTrack t;
  t.touch = {id, p, {}, TouchPhase::Began};
  t.frameStart = p;
  t.emulated = emulated;
  tracks_.push_back(t);
}

void InputService::TouchMove(int id, Vector2 p, bool emulated) {
  // Stores just the position; FinishTouches decides later whether the touch moved. A move for an
  // unknown finger is ignored.
  if (TouchTrack* t = LiveTouch(id, emulated)) t->touch.position = p;
}

void InputService::TouchEnd(int id, const Vector2* p, TouchPhase phase, bool emulated) {
  TouchTrack* t = LiveTouch(id, emulated);
  if (!t) return;
  if (p) t->touch.position = *p;
  // Ending at once would hide the Began phase from readers, so the end waits for the next frame's
  // PrepareTouches. LiveTouch skips the touch from here on.
  if (t->touch.phase == TouchPhase::Began) {
    t->endPending = true;
    t->pendingPhase = phase;
  } else {
    t->touch.phase = phase;
  }
}

void InputService::FinishTouches() {
  state_.touches.clear();
  for (TouchTrack& t : tracks_) {
    if (t.touch.phase == TouchPhase::Began) {
      t.touch.deltaPosition = {};
    } else {
      // Measured from the start of the frame, so a finger that moves away and comes back within
      // one frame stays Stationary. Ended touches keep their phase and still get their last delta.
      t.touch.deltaPosition = t.touch.position - t.frameStart;
      if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != Vector2{})
        t.touch.phase = TouchPhase::Moved;
    }
    state_.touches.push_back(t.touch);
  }
}

// Phones have no mouse: the first finger down plays mouse button 0 until it lifts.
void InputService::FirstTouchAsMouse() {
  // A negative value means no finger plays the mouse. Emulated touches are passed over in both
  // loops because the mouse made them.
  if (mouseFinger_ >= 0) {
    const TouchTrack* finger = nullptr;
    for (const TouchTrack& t : tracks_)
      if (!t.emulated && t.touch.fingerId == mouseFinger_) finger = &t;
    if (finger) MoveMouse(finger->touch.position);
    // A finger whose track has vanished releases the button too, so it cannot stay stuck.
    if (!finger || Ended(finger->touch.phase)) {
      Release(KeyCode::Mouse0);
      mouseFinger_ = -1;
    }
  }
  // Not an else: when one finger lifts in the same frame as another begins, the button is released
  // and pressed again at once, showing both up and down.
  if (mouseFinger_ < 0) {
    for (const TouchTrack& t : tracks_) {
      if (t.emulated || t.touch.phase != TouchPhase::Began) continue;
      mouseFinger_ = t.touch.fingerId;
      // The jump to the new finger counts as mouse motion in this frame's delta.
      MoveMouse(t.touch.position);
      Press(KeyCode::Mouse0);
      break;
    }
  }
}

void InputService::UpdateAxes(float dt) {
  auto held = [&](KeyCode c) { return state_.Held(c) ? 1.0f : 0.0f; };
  // Each side counts at most once, so D with RightArrow gives 1, not 2; both sides held give 0.
  state_.horizontalRaw = std::clamp(held(KeyCode::D) + held(KeyCode::RightArrow), 0.0f, 1.0f) -
                         std::clamp(held(KeyCode::A) + held(KeyCode::LeftArrow), 0.0f, 1.0f);
  state_.verticalRaw = std::clamp(held(KeyCode::W) + held(KeyCode::UpArrow), 0.0f, 1.0f) -
                       std::clamp(held(KeyCode::S) + held(KeyCode::DownArrow), 0.0f, 1.0f);
  state_.jumpRaw = held(KeyCode::Space);
  // The raw values are already updated; with no time passed, or a NaN, the ramps stay where they
  // are.
  if (!(dt > 0)) return;
  // At 3 per second full deflection takes a third of a second: with dt 0.1 the axis goes 0.3, 0.6,
  // 0.9, 1.
  state_.horizontal = Ramp(state_.horizontal, state_.horizontalRaw, dt, 3, 3);
  state_.vertical = Ramp(state_.vertical, state_.verticalRaw, dt, 3, 3);
  // So steep that a frame of 1 ms or longer takes it all the way.
  state_.jump = Ramp(state_.jump, state_.jumpRaw, dt, 1000, 1000);
}

void InputService::UpdateGyro(float dt) {
  Vector3 rate = sensorRate_;
  if (emulatingPhone_ && state_.gyroSupported) {
    auto held = [&](KeyCode c) { return state_.Held(c) ? 1.0f : 0.0f; };
    float roll = held(KeyCode::LeftArrow) - held(KeyCode::RightArrow);
    float pitch = held(KeyCode::UpArrow) - held(KeyCode::DownArrow);
    // Asks for the keys, not for a nonzero sum: left and right together mean a rate of zero, not a
    // return to the sensor's reading.
    bool anyArrow = state_.Held(KeyCode::LeftArrow) || state_.Held(KeyCode::RightArrow) ||
                    state_.Held(KeyCode::UpArrow) || state_.Held(KeyCode::DownArrow);
    // Tilting left turns the screen anticlockwise, about +z towards the player.
    if (anyArrow) rate = Vector3{pitch, 0, roll} * kArrowTiltRate;
  }
  fusion_.SetRate(rate);
  bool live = state_.gyroSupported && state_.gyroEnabled;
  // While switched off the fusion is not stepped, so its attitude and bias stay and integration
  // goes on from there once it is enabled again.
  if (live) fusion_.Step(dt);
  state_.gyroAttitude = live ? fusion_.Attitude() : Quaternion::Identity();
  state_.gyroRate = live ? fusion_.Rate() : Vector3{};
  state_.gyroRateUnbiased = live ? fusion_.UnbiasedRate() : Vector3{};
}

void InputService::SetGyroEnabled(bool on) {
  state_.gyroEnabled = on && state_.gyroSupported;
  if (!state_.gyroEnabled) {
    state_.gyroAttitude = Quaternion::Identity();
    state_.gyroRate = state_.gyroRateUnbiased = {};
  } else {
    // The attitude can be read at once; the rates follow with the next UpdateGyro.
    state_.gyroAttitude = fusion_.Attitude();
  }
}

void InputService::SetCursorVisible(bool visible) {
  state_.cursorVisible = visible;
  ApplyCursor();
}

void InputService::SetCursorLock(CursorLockMode mode) {
  state_.cursorLock = mode;
  ApplyCursor();
}

// The backend takes visibility and lock together, so either setter sends both. Without a backend
// the wish is just kept in the state.
void InputService::ApplyCursor() {
  if (backend_) backend_->ApplyCursor(state_.cursorVisible, state_.cursorLock);
}
