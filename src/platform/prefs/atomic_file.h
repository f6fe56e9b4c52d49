#pragma once
// Whole-file writes that either fully replace the target or leave it untouched, even if the process
// dies or the machine loses power halfway.
#include <filesystem>
#include <string>
#include <string_view>

// Writes `bytes` to a temporary file beside `file`, syncs it, renames it over `file` and syncs the
// directory. Creates missing directories. On failure returns false, fills `error` and removes the
// temporary file; the old `file` is never touched. The error text names the step and the cause but
// not the temporary file, so the same cause gives the same text every time. Never throws.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// As WriteFileAtomic, but only creates `file`: when something already stands at that path it is
// left alone and the call fails with `*existed` set.
bool WriteNewFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error,
                        bool* existed);

// The prefix every temporary file of these writes for `file` starts with (stale ones can be swept up
// after a crash). The name goes on with the writer's pid.
std::string AtomicTempPrefix(const std::filesystem::path& file);
