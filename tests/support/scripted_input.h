#pragma once
// Scripted input for tests: installs an input service with a scripted backend on an engine and
// lets a test press keys, click, touch and tilt. Events take effect on the next frame stepped.
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/scripted_input_backend.h"

class ScriptedInput : public ScriptedInputBackend {
 public:
  // Keys by name ("j", "left shift"); an unknown name fails the test.
  void PressKey(std::string_view name);
  void ReleaseKey(std::string_view name);
  // Down in the next frame, up in the one after.
  void Tap(std::string_view name);

  void MouseDown(float x, float y, int button = 0);
  void MouseUp(float x, float y, int button = 0);
  void MouseMove(float x, float y);
  // Motion of a locked cursor.
  void MouseDelta(float dx, float dy);
  // Down in the next frame, up in the one after, at one place.
  void Click(float x, float y, int button = 0);

  void TouchBegin(int fingerId, float x, float y);
  void TouchMove(int fingerId, float x, float y);
  void TouchEnd(int fingerId);
  void TouchCancel(int fingerId);

  void SetGyroRate(float x, float y, float z);
  void SetGyroAttitude(Quaternion q);
  void SetAcceleration(float x, float y, float z);
  void Type(std::string text);
  void Resize(int width, int height);

  // Adds timeline lines whose frame numbers count from the next frame (0 = the next frame);
  // a bad line fails the test.
  bool Play(std::string_view timeline);
};

// A phone (Android) played on a desktop, as --platform android [--gyro] plays it: the mouse and
// Shift and Ctrl as fingers, the arrows as tilt.
InputServiceConfig PhoneOnDesktop(bool gyro = false);

// Adds an input service fed by a ScriptedInput to the engine and returns the script.
ScriptedInput& InstallScriptedInput(Engine& engine, InputServiceConfig config = {});
