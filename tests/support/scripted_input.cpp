/*
 * Turns calls that read like user actions into InputEvents and queues them through Push, whose
 * optional second argument is a frame number. Single events are built by the two helpers below,
 * while Play queues a whole parsed timeline. InstallScriptedInput has to run first, since it
 * creates the script and hands it to the engine's input service.
 */
#include "support/scripted_input.h"

#include <gtest/gtest.h>

#include "platform/input/input_timeline.h"
#include "platform/input/key_names.h"

namespace {

// The index slot carries a mouse button or a touch id depending on the type, and numbers a caller
// leaves out stay 0.
InputEvent Event(InputEventType type, int index = 0, float x = 0, float y = 0, float z = 0, float w = 0) {
  InputEvent e;
  e.type = type;
  e.index = index;
  e.x = x;
  e.y = y;
  e.z = z;
  e.w = w;
  return e;
}

InputEvent KeyEvent(InputEventType type, std::string_view name) {
  InputEvent e;
  e.type = type;
  e.key = KeyCodeFromName(name);
  // ADD_FAILURE does not stop the test, so an unknown name still yields an event, with
  // KeyCode::None.
  if (e.key == KeyCode::None) ADD_FAILURE() << "no key is named '" << name << "'";
  return e;
}

}  // namespace

void ScriptedInput::PressKey(std::string_view name) { Push(KeyEvent(InputEventType::KeyDown, name)); }
void ScriptedInput::ReleaseKey(std::string_view name) { Push(KeyEvent(InputEventType::KeyUp, name)); }
void ScriptedInput::Tap(std::string_view name) {
  Push(KeyEvent(InputEventType::KeyDown, name));
  // The 1 puts the release on a later frame than the press, so the key is down in between.
  Push(KeyEvent(InputEventType::KeyUp, name), 1);
}

void ScriptedInput::MouseDown(float x, float y, int button) { Push(Event(InputEventType::MouseDown, button, x, y)); }
void ScriptedInput::MouseUp(float x, float y, int button) { Push(Event(InputEventType::MouseUp, button, x, y)); }
void ScriptedInput::MouseMove(float x, float y) { Push(Event(InputEventType::MouseMove, 0, x, y)); }
void ScriptedInput::MouseDelta(float dx, float dy) { Push(Event(InputEventType::MouseDelta, 0, dx, dy)); }
void ScriptedInput::Click(float x, float y, int button) {
  Push(Event(InputEventType::MouseDown, button, x, y));
  Push(Event(InputEventType::MouseUp, button, x, y), 1);
}

void ScriptedInput::TouchBegin(int id, float x, float y) { Push(Event(InputEventType::TouchBegin, id, x, y)); }
void ScriptedInput::TouchMove(int id, float x, float y) { Push(Event(InputEventType::TouchMove, id, x, y)); }
void ScriptedInput::TouchEnd(int id) {
  InputEvent e = Event(InputEventType::TouchEnd, id);
  // The helper filled x and y with 0, and clearing this flag keeps that from passing as a touch at
  // (0, 0).
  e.hasPosition = false;
  Push(e);
}
void ScriptedInput::TouchCancel(int id) {
  InputEvent e = Event(InputEventType::TouchCancel, id);
  e.hasPosition = false;
  Push(e);
}

void ScriptedInput::SetGyroRate(float x, float y, float z) { Push(Event(InputEventType::GyroRate, 0, x, y, z)); }
void ScriptedInput::SetGyroAttitude(Quaternion q) {
  Push(Event(InputEventType::GyroAttitude, 0, q.x, q.y, q.z, q.w));
}
void ScriptedInput::SetAcceleration(float x, float y, float z) {
  Push(Event(InputEventType::Acceleration, 0, x, y, z));
}
void ScriptedInput::Type(std::string text) {
  InputEvent e = Event(InputEventType::Text);
  e.text = std::move(text);
  Push(e);
}
void ScriptedInput::Resize(int width, int height) {
  Push(Event(InputEventType::Resize, 0, static_cast<float>(width), static_cast<float>(height)));
}

bool ScriptedInput::Play(std::string_view timeline) {
  InputTimeline parsed;
  std::vector<std::string> errors;
  // A bad timeline fails the test once per error and queues nothing, not even its valid events.
  if (!ParseInputTimeline(timeline, "script", parsed, errors)) {
    for (const auto& e : errors) ADD_FAILURE() << e;
    return false;
  }
  for (auto& [frame, events] : parsed.events)
    for (auto& e : events) Push(std::move(e), static_cast<int>(frame));
  for (auto& [frame, dt] : parsed.frameTimes) PushFrameTime(dt, static_cast<int>(frame));
  return true;
}

ScriptedInput& InstallScriptedInput(Engine& engine, InputServiceConfig config) {
  auto script = std::make_unique<ScriptedInput>();
  // Taken before the moves below: moving the unique_ptr changes the owner, not the object's
  // address. The reference is good only while the service keeps the script.
  ScriptedInput& ref = *script;
  engine.AddService(std::make_unique<InputService>(std::move(script), std::move(config)));
  return ref;
}

InputServiceConfig PhoneOnDesktop(bool gyro) {
  InputServiceConfig c;
  c.platform = RuntimePlatform::Android;
  c.hostPlatform = RuntimePlatform::LinuxPlayer;
  c.gyro = gyro;
  return c;
}
