#include "localisation/language_file.h"

#include <set>

#include "platform/log/log.h"

namespace {
// Lines that carry nothing: empty, one blank or two blanks.
bool IsBlankLine(const std::string& line) { return line.empty() || line == " " || line == "  "; }

std::vector<std::string> SplitAt(std::string_view text, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(sep, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}
}  // namespace

std::vector<std::string> LanguageFileLines(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != '\r') clean.push_back(c);
  }
  return SplitAt(clean, '\n');
}

std::size_t ReadLanguageEntries(const std::vector<std::string>& lines, std::string_view path,
                                std::map<std::string, std::string>& target) {
  // Repeats are judged within this file: re-reading a file into a map that was not cleared
  // replaces its earlier entries.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsBlankLine(line) || line.front() == '#') continue;
    const std::string where = std::string(path) + " line " + std::to_string(i + 1);
    // Only the first two fields count; further ones are ignored.
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) {
      Log::Error("LanguageManagement: " + where + " has no \"|\"; the rest of the file is not read");
      return seen.size();
    }
    std::string key = line.substr(0, bar);
    const std::size_t end = line.find('|', bar + 1);
    std::string value = line.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
    if (!seen.insert(key).second) {
      Log::Error("LanguageManagement: " + where + " repeats the key \"" + key + "\"; the rest of the file is not read");
      return seen.size();
    }
    target[std::move(key)] = std::move(value);
  }
  return seen.size();
}
