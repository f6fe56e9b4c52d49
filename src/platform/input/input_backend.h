#pragma once
// Where a frame's input events come from (SDL, a script, a recorder wrapping either).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_event.h"

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Appends the events of engine frame `frame`, which runs for `unscaledDt` seconds.
  virtual void Poll(std::int64_t frame, float unscaledDt, std::vector<InputEvent>& out) = 0;
  // The frame time a script asks for at this frame, if it asks.
  virtual std::optional<float> FrameTime(std::int64_t /*frame*/) const { return std::nullopt; }
  // Whether the device has a gyroscope sensor of its own.
  virtual bool HasGyroSensor() const { return false; }
  // Shows, hides, locks or frees the system cursor.
  virtual void ApplyCursor(bool /*visible*/, CursorLockMode /*lock*/) {}
};

// SDL input from the "display" backend module (windowEventsOnly: only resizes and quit, for runs
// a script plays); nullptr, logged, when the module cannot be loaded.
std::unique_ptr<InputBackend> MakeSdlInputBackend(int screenWidth, int screenHeight, bool windowEventsOnly = false);
