#pragma once
// The line format shared by the language files and the two hidden-UI files: key|value lines,
// comments ("#...") and blank lines ("", " ", "  ") skipped, nothing trimmed.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The lines of a text: every carriage return removed, then split at each line feed.
std::vector<std::string> LanguageFileLines(std::string_view text);

// Adds the key|value lines of `lines` to `target` (a key already in `target` from an earlier file
// is replaced). Stops, with an error naming `path` and the line, at a line without "|" or a key
// repeated within these lines. Returns how many lines were added.
std::size_t ReadLanguageEntries(const std::vector<std::string>& lines, std::string_view path,
                                std::map<std::string, std::string>& target);
