#pragma once
// Starting another copy of the running executable (a replay to watch beside the menu). The
// arguments go to it as they are, with no shell between.
#include <functional>
#include <string>
#include <vector>

namespace Process {
// Starts this executable with `args` (not including the program name) and does not wait for it.
// False with `error` when it cannot be started, and always in a headless run.
bool StartSelf(const std::vector<std::string>& args, std::string* error);
// Tests: `starter` is called instead of starting anything (nullptr restores the real start).
void SetStarterForTests(std::function<bool(const std::vector<std::string>&)> starter);
}  // namespace Process
