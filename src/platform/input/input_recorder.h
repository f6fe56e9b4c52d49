#pragma once
// Wraps a backend and writes every event it reports, by frame, in the timeline format, with a
// `dt` line for each frame whose time differs from the fixed one, so the session replays exactly.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/input/input_backend.h"

class InputRecorder : public InputBackend {
 public:
  // `inner` may be null (nothing but frame times to record).
  InputRecorder(std::unique_ptr<InputBackend> inner, float fixedDt, std::string header = {});
  ~InputRecorder() override;
  // Opens (truncates) the file; false with `error` set when it cannot.
  bool Open(const std::filesystem::path& file, std::string& error);
  InputBackend* Inner() const { return inner_.get(); }

  void Poll(std::int64_t frame, float unscaledDt, std::vector<InputEvent>& out) override;
  std::optional<float> FrameTime(std::int64_t frame) const override;
  bool HasGyroSensor() const override;
  void ApplyCursor(bool visible, CursorLockMode lock) override;

 private:
  std::unique_ptr<InputBackend> inner_;
  float fixedDt_;
  std::string header_;
  std::FILE* file_ = nullptr;
};
