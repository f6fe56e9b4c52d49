/*
 * Plays input events from a timeline ordered by frame number. Load and LoadFile merge parsed text
 * into it, while Push and PushFrameTime add single entries relative to the next frame. Poll hands
 * over and removes the events that are due, then moves nextFrame_ on, which the pushes and
 * Finished depend on.
 */
#include "platform/input/scripted_input_backend.h"

#include <algorithm>
#include <fstream>
#include <sstream>

bool ScriptedInputBackend::Load(std::string_view text, std::string_view source, std::string& error) {
  InputTimeline parsed;
  std::vector<std::string> errors;
  // Parsing into a local timeline keeps timeline_ untouched when a line is refused.
  if (!ParseInputTimeline(text, source, parsed, errors)) {
    error.clear();
    for (const auto& e : errors) error += (error.empty() ? "" : "\n") + e;
    return false;
  }
  for (auto& [frame, events] : parsed.events) {
    auto& slot = timeline_.events[frame];
    // Appending lets several loads share a frame, with earlier events first; a frame time is
    // replaced instead.
    slot.insert(slot.end(), events.begin(), events.end());
  }
  for (auto& [frame, dt] : parsed.frameTimes) timeline_.frameTimes[frame] = dt;
  return true;
}

bool ScriptedInputBackend::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // A directory opens as a stream that reads nothing: it would play as an empty script.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    error = file.string() + ": the input script is not a regular file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot open the input script";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = file.string() + ": cannot read the input script";
    return false;
  }
  return Load(ss.str(), file.string(), error);
}

void ScriptedInputBackend::Push(InputEvent event, int framesAhead) {
  timeline_.events[nextFrame_ + std::max(0, framesAhead)].push_back(std::move(event));
}

void ScriptedInputBackend::PushFrameTime(float dt, int framesAhead) {
  timeline_.frameTimes[nextFrame_ + std::max(0, framesAhead)] = dt;
}

bool ScriptedInputBackend::Finished() const {
  // Poll erases events but not frame times, so those count as played by number: after Poll(10),
  // nextFrame_ is 11 and a time at frame 10 is done, one at 11 is not.
  return timeline_.events.empty() &&
         (timeline_.frameTimes.empty() || timeline_.frameTimes.rbegin()->first < nextFrame_);
}

void ScriptedInputBackend::Poll(std::int64_t frame, float, std::vector<InputEvent>& out) {
  // Anything due at or before this frame plays now (pushes between frames land on the next one).
  auto& ev = timeline_.events;
  while (!ev.empty() && ev.begin()->first <= frame) {
    for (auto& e : ev.begin()->second) out.push_back(std::move(e));
    ev.erase(ev.begin());
  }
  nextFrame_ = frame + 1;
}

std::optional<float> ScriptedInputBackend::FrameTime(std::int64_t frame) const {
  auto it = timeline_.frameTimes.find(frame);
  if (it == timeline_.frameTimes.end()) return std::nullopt;
  return it->second;
}
