/*
 * Sends each log line to up to three places: stderr, an optional file and every live LogCapture.
 * Info, Warning and Error all go through Write, which reads the one shared LogState. A LogCapture
 * registers itself there for its lifetime and collects the lines written meanwhile, which its
 * query methods then search.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>

namespace {
struct LogState {
  bool toStderr = true;
  std::FILE* file = nullptr;
  std::vector<LogCapture*> captures;
  ~LogState() {
    if (file) std::fclose(file);
  }
};
LogState& State() {
  // Built on first use, so logging also works from constructors of other static objects.
  static LogState state;
  return state;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.toStderr) {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    // Flushing each line keeps it in the file even if the program crashes right after.
    std::fflush(s.file);
  }
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

// The old file is closed first, so a failed open leaves no log file at all. An empty path just
// turns file logging off and counts as success.
bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetStderr(bool on) { State().toStderr = on; }

LogCapture::LogCapture() { State().captures.push_back(this); }
// State holds a plain pointer to this object, so it must be taken out before the object goes.
LogCapture::~LogCapture() {
  auto& c = State().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

// The pointer aims into the capture's own lines, so it must not outlive the capture.
const LogLine* LogCapture::First(LogLevel level) const {
  for (const LogLine& l : lines_)
    if (l.level == level) return &l;
  return nullptr;
}

// A negative from searches from the start, and one past the last line finds nothing and gives -1.
int LogCapture::IndexOf(std::string_view text, int from) const {
  for (int i = std::max(from, 0); i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[i].text.find(text) != std::string::npos) return i;
  }
  return -1;
}

std::string LogCapture::Dump() const {
  std::string out;
  for (const LogLine& l : lines_) {
    out += "[";
    out += Log::LevelName(l.level);
    out += "] ";
    out += l.text;
    out += "\n";
  }
  return out;
}
