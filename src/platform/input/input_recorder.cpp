/*
 * Forwards each call to the wrapped backend and, in Poll, also writes the events that backend
 * appended as text lines. Recording starts once Open succeeds; before that, and after a failed
 * write, Poll still delivers the events and just writes nothing.
 */
#include "platform/input/input_recorder.h"

#include "platform/input/input_timeline.h"
#include "platform/log/log.h"

InputRecorder::InputRecorder(std::unique_ptr<InputBackend> inner, float fixedDt, std::string header)
    : inner_(std::move(inner)), fixedDt_(fixedDt), header_(std::move(header)) {}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::filesystem::path& file, std::string& error) {
  // Opening again ends the earlier recording first, so its handle is not leaked.
  if (file_) std::fclose(file_);
  file_ = std::fopen(file.string().c_str(), "wb");
  if (!file_) {
    error = file.string() + ": cannot write the input recording";
    return false;
  }
  std::fputs("# runcube input recording\n", file_);
  if (!header_.empty()) std::fprintf(file_, "# %s\n", header_.c_str());
  std::fflush(file_);
  return true;
}

void InputRecorder::Poll(std::int64_t frame, float unscaledDt, std::vector<InputEvent>& out) {
  // The list may already hold events from the caller; those before this index are not recorded.
  size_t first = out.size();
  if (inner_) inner_->Poll(frame, unscaledDt, out);
  if (!file_) return;
  std::string text;
  std::string prefix = std::to_string(frame) + " ";
  // Compared exactly, so the slightest difference gets a line. A frame at the fixed time with no
  // events writes nothing.
  if (unscaledDt != fixedDt_) text += prefix + "dt " + FormatInputNumber(unscaledDt) + "\n";
  for (size_t i = first; i < out.size(); ++i) text += prefix + FormatInputEvent(out[i]) + "\n";
  if (text.empty()) return;
  // Flushed every frame so a crash keeps the session up to its last frame.
  if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    Log::Error("Input recording: write failed; recording stops");
    std::fclose(file_);
    // Null stops later writes and keeps the destructor from closing the file twice.
    file_ = nullptr;
  }
}

std::optional<float> InputRecorder::FrameTime(std::int64_t frame) const {
  return inner_ ? inner_->FrameTime(frame) : std::nullopt;
}

bool InputRecorder::HasGyroSensor() const { return inner_ && inner_->HasGyroSensor(); }

void InputRecorder::ApplyCursor(bool visible, CursorLockMode lock) {
  if (inner_) inner_->ApplyCursor(visible, lock);
}
