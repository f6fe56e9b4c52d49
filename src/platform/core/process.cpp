#include "platform/core/process.h"

#include "platform/core/engine.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

extern char** environ;

namespace Process {
namespace {
std::function<bool(const std::vector<std::string>&)> g_starter;
std::vector<pid_t> g_started;

// Copies that have ended are reaped here, so none lingers as a zombie for long.
void Reap() {
  std::erase_if(g_started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}
}  // namespace

bool StartSelf(const std::vector<std::string>& args, std::string* error) {
  if (g_starter) return g_starter(args);
  // A headless run (a test, a replay) has no screen to show another copy on.
  if (Engine::Current() && Engine::Current()->Config().headless) {
    if (error) *error = "a headless run starts no other copy of the game";
    return false;
  }
  Reap();
  std::error_code ec;
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) {
    if (error) *error = "the running executable cannot be found";
    return false;
  }
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    if (error) *error = std::strerror(rc);
    return false;
  }
  g_started.push_back(pid);
  return true;
}

void SetStarterForTests(std::function<bool(const std::vector<std::string>&)> starter) { g_starter = std::move(starter); }
}  // namespace Process
