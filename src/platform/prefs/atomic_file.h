#pragma once
// Whole-file writes that either fully replace the target or leave it untouched, even if the process
// dies or the machine loses power halfway.
#include <filesystem>
#include <string>
#include <string_view>

// Writes `bytes` to a temporary file beside `file`, syncs it, renames it over `file` and syncs the
// directory. Creates missing directories. On failure returns false, fills `error` and removes the
// temporary file; the old `file` is never touched. Never throws.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The prefix every temporary file of WriteFileAtomic for `file` starts with (stale ones can be
// swept up after a crash).
std::string AtomicTempPrefix(const std::filesystem::path& file);
