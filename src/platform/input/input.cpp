/*
 * Answers the static queries from the InputState of the current engine's InputService, or from a
 * shared idle state when there is no engine or no service. Setters for the gyroscope and the
 * cursor go to the same service and do nothing without one. Queries by name first turn the name
 * into a key code or an axis field, and an unknown name is logged once. Two provider functions
 * kept for the whole process let the widget layer answer the pointer and keyboard questions,
 * whichever engine is current.
 */
#include "platform/input/input.h"

#include <set>

#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/key_names.h"
#include "platform/log/log.h"

namespace {

// Looked up on each call instead of cached, so a query follows the engine that is current now.
// Null when there is no engine or it has no input service.
InputService* Service() {
  Engine* e = Engine::Current();
  return e ? e->FindService<InputService>() : nullptr;
}

// What every query reads when there is no input service: nothing pressed, desktop defaults.
const InputState& State() {
  // Built once, on the first query, and shared by later ones; the platform is filled in so that
  // platform checks still work without a service.
  static const InputState idle = [] {
    InputState s;
    s.platform = HostPlatform();
    return s;
  }();
  InputService* s = Service();
  return s ? s->State() : idle;
}

// Logs a bad name once, so a typo read every frame does not flood the log.
void ReportOnce(const char* what, std::string_view name) {
  // The set lasts for the process, so a new engine does not report the same name again. The kind
  // is part of the key: "fire" asked for as a key and as an axis is logged once for each.
  static std::set<std::string> reported;
  std::string key = std::string(what) + ":" + std::string(name);
  if (reported.insert(key).second)
    Log::Error(std::string("Input ") + what + " named: " + std::string(name) + " is unknown");
}

// An unknown name becomes None, a code that the service's Press refuses to mark as held.
KeyCode Named(std::string_view name) {
  KeyCode c = KeyCodeFromName(name);
  if (c == KeyCode::None) ReportOnce("key", name);
  return c;
}

// Buttons 0 to 6 map onto the consecutive mouse codes, so button 2 gives 323 + 2 = 325. Other
// numbers give None instead of running into codes that are not mouse buttons.
KeyCode MouseKey(int button) {
  if (button < 0 || button > 6) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// Returned by reference so that the setter and the query share one function object, created at
// first use.
std::function<bool(int)>& PointerProvider() {
  static std::function<bool(int)> provider;
  return provider;
}

std::function<bool()>& KeyboardProvider() {
  static std::function<bool()> provider;
  return provider;
}

}  // namespace

bool Input::GetKey(std::string_view name) { return State().Held(Named(name)); }
bool Input::GetKeyDown(std::string_view name) { return State().Down(Named(name)); }
bool Input::GetKeyUp(std::string_view name) { return State().Up(Named(name)); }
bool Input::GetKey(KeyCode code) { return State().Held(code); }
bool Input::GetKeyDown(KeyCode code) { return State().Down(code); }
bool Input::GetKeyUp(KeyCode code) { return State().Up(code); }
// Counts presses, not keys still down: a key pressed and released within one frame counts here but
// not in AnyKey.
bool Input::AnyKeyDown() { return State().downCount > 0; }
bool Input::AnyKey() { return State().heldCount > 0; }
const std::vector<KeyCode>& Input::AllKeyCodes() { return AllKeyCodeList(); }
std::string Input::KeyName(KeyCode code) { return std::string(KeyCodeName(code)); }
KeyCode Input::KeyFromName(std::string_view name) { return KeyCodeFromName(name); }
// A reference into the state; the service clears and refills the text each frame, so copy it to
// keep it longer.
const std::string& Input::InputString() { return State().text; }

bool Input::GetMouseButton(int button) { return State().Held(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return State().Down(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return State().Up(MouseKey(button)); }
Vector2 Input::MousePosition() { return State().mousePosition; }
Vector2 Input::MouseDelta() { return State().mouseDelta; }

float Input::GetAxis(std::string_view name) {
  const InputState& s = State();
  if (name == "Horizontal") return s.horizontal;
  if (name == "Vertical") return s.vertical;
  if (name == "Jump") return s.jump;
  // Pixels scaled down and not clamped: a motion of 25 pixels reads 2.5, and there is no -1..1
  // limit.
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  if (name == "Pad Horizontal") return s.padHorizontal;
  if (name == "Pad Vertical") return s.padVertical;
  ReportOnce("axis", name);
  return 0;
}

float Input::GetAxisRaw(std::string_view name) {
  const InputState& s = State();
  if (name == "Horizontal") return s.horizontalRaw;
  if (name == "Vertical") return s.verticalRaw;
  if (name == "Jump") return s.jumpRaw;
  // Mouse axes have no ramp, so the raw value is the same one.
  if (name == "Mouse X" || name == "Mouse Y") return GetAxis(name);
  if (name == "Pad Horizontal" || name == "Pad Vertical") {
    const float v = name == "Pad Horizontal" ? s.padHorizontal : s.padVertical;
    // The thresholds are inclusive. A held d-pad direction is already 1 or -1 and so passes;
    // anything between the two thresholds reads 0.
    return v >= InputService::kPadHeldThreshold ? 1.0f : v <= -InputService::kPadHeldThreshold ? -1.0f : 0.0f;
  }
  ReportOnce("axis", name);
  return 0;
}

int Input::PadCount() { return State().padCount; }
bool Input::PadAddedThisFrame() { return State().padAdded; }
bool Input::PadRemovedThisFrame() { return State().padRemoved; }
bool Input::GetPadButton(PadButton button) { return State().PadHeld(button); }
bool Input::GetPadButtonDown(PadButton button) { return State().PadDown(button); }
bool Input::GetPadButtonUp(PadButton button) { return State().PadUp(button); }
float Input::GetPadAxis(PadAxis axis) {
  const int i = static_cast<int>(axis);
  // The enum is checked as a number because it indexes an array; a value cast from elsewhere reads
  // 0.
  return i >= 0 && i < kPadAxisCount ? State().padAxes[i] : 0.0f;
}

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& t = State().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Log::Error("Input: no touch at index " + std::to_string(index) + " (" +
               std::to_string(t.size()) + " touches)");
    // A default touch has finger 0 and phase Began, which looks like a real one, so check
    // TouchCount() first.
    return {};
  }
  return t[index];
}

const std::vector<Touch>& Input::Touches() { return State().touches; }

bool Input::IsPointerOverWidget(int fingerId) {
  // With no provider set, no widget counts as being under the pointer.
  const auto& p = PointerProvider();
  return p ? p(fingerId) : false;
}

void Input::SetPointerOverWidgetProvider(std::function<bool(int)> provider) {
  PointerProvider() = std::move(provider);
}

bool Input::IsWidgetUsingKeyboard() {
  const auto& p = KeyboardProvider();
  return p ? p() : false;
}

void Input::SetWidgetUsingKeyboardProvider(std::function<bool()> provider) { KeyboardProvider() = std::move(provider); }

bool Input::GyroSupported() { return State().gyroSupported; }
bool Input::GyroEnabled() { return State().gyroEnabled; }
void Input::SetGyroEnabled(bool on) {
  if (InputService* s = Service()) s->SetGyroEnabled(on);
}
Quaternion Input::GyroAttitude() { return State().gyroAttitude; }
Vector3 Input::GyroRotationRateUnbiased() { return State().gyroRateUnbiased; }
Vector3 Input::GyroRotationRate() { return State().gyroRate; }

bool Input::CursorVisible() { return State().cursorVisible; }
void Input::SetCursorVisible(bool visible) {
  if (InputService* s = Service()) s->SetCursorVisible(visible);
}
CursorLockMode Input::CursorLock() { return State().cursorLock; }
void Input::SetCursorLock(CursorLockMode mode) {
  if (InputService* s = Service()) s->SetCursorLock(mode);
}

int Input::ScreenWidth() { return State().screenWidth; }
int Input::ScreenHeight() { return State().screenHeight; }
RuntimePlatform Input::Platform() { return State().platform; }
// Goes by the state's platform, which the service's configuration may set, so it can be true on a
// desktop acting as a phone.
bool Input::IsMobilePlatform() { return IsPhonePlatform(State().platform); }
std::string Input::SystemLanguage() { return State().systemLanguage; }
NetworkReachability Input::InternetReachability() { return State().network; }
