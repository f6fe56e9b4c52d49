#pragma once
// Input from a timeline (a script file, a recording, or events pushed by a test), by engine frame.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/input/input_backend.h"
#include "platform/input/input_timeline.h"

class ScriptedInputBackend : public InputBackend {
 public:
  // Adds a timeline's lines. On a bad line nothing is added and `error` holds every
  // "source:line: message", one per line.
  bool Load(std::string_view text, std::string_view source, std::string& error);
  // Load() on a file's text; a missing file is an error too.
  bool LoadFile(const std::filesystem::path& file, std::string& error);
  // Queues an event `framesAhead` frames after the last frame polled (0: the next frame).
  void Push(InputEvent event, int framesAhead = 0);
  // Asks for a frame time at a frame `framesAhead` frames from now.
  void PushFrameTime(float dt, int framesAhead = 0);
  // Whether every event and frame time has been played.
  bool Finished() const;
  // The number of the next frame to be polled.
  std::int64_t NextFrame() const { return nextFrame_; }

  void Poll(std::int64_t frame, float unscaledDt, std::vector<InputEvent>& out) override;
  std::optional<float> FrameTime(std::int64_t frame) const override;

 private:
  InputTimeline timeline_;
  std::int64_t nextFrame_ = 0;
};
