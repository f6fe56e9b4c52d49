#pragma once
// The game's log: three levels, written to standard error, optionally a file, and to any number of
// in-memory captures (tests read those).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Also append every line to this file (empty path closes it). Returns false when it cannot open.
  static bool SetFile(const std::string& path);
  // Standard error on or off (tests turn it off to keep their output readable).
  static void SetStderr(bool on);

  static const char* LevelName(LogLevel level);
};

// Collects every line logged while it exists. Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Whether some line of this level (any level when not given) contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  // The first line of this level, or nullptr.
  const LogLine* First(LogLevel level) const;
  // Index of the first line containing the text at or after `from`, or -1.
  int IndexOf(std::string_view text, int from = 0) const;
  void Clear() { lines_.clear(); }
  // All lines, one per row, for failure messages.
  std::string Dump() const;

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};
