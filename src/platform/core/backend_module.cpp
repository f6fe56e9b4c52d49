#include "platform/core/backend_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/log/log.h"

#ifndef RUNCUBE_BACKEND_DIR
#define RUNCUBE_BACKEND_DIR ""
#endif

namespace {
struct Loaded {
  void* handle = nullptr;
  bool failed = false;
};

std::map<std::string, Loaded, std::less<>>& Modules() {
  static std::map<std::string, Loaded, std::less<>> modules;
  return modules;
}

std::string FileName(std::string_view name) { return "runcube-" + std::string(name) + ".so"; }

// The folders a module may come from, in order: beside the executable, then where an installed
// executable has them (bin/../lib/runcube/backends), else the build's. An installed game never
// looks in the folder it was built in.
std::vector<std::filesystem::path> Folders() {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  bool installed = false;
  if (!ec) {
    out.push_back(exe.parent_path() / "backends");
    const std::filesystem::path lib = (exe.parent_path() / ".." / "lib" / "runcube" / "backends").lexically_normal();
    installed = std::filesystem::is_directory(lib, ec);
    if (installed) out.push_back(lib);
  }
  if (!installed && *RUNCUBE_BACKEND_DIR) out.emplace_back(RUNCUBE_BACKEND_DIR);
  return out;
}
}  // namespace

namespace BackendModule {

std::string PathOf(std::string_view name) {
  for (const auto& folder : Folders()) {
    std::error_code ec;
    std::filesystem::path file = folder / FileName(name);
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
  }
  return {};
}

void* Symbol(std::string_view name, const char* symbol) {
  auto [it, added] = Modules().try_emplace(std::string(name));
  Loaded& m = it->second;
  if (m.failed) return nullptr;
  if (!m.handle) {
    std::string file = PathOf(name);
    if (file.empty()) {
      m.failed = true;
      Log::Error("Backend module '" + std::string(name) + "' not found (" + FileName(name) +
                 " beside the executable, in ../lib/runcube/backends or in the build's backends folder); running without it");
      return nullptr;
    }
    // RTLD_NOW: a module that does not fit this executable fails here, not in the middle of a frame.
    m.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) {
      m.failed = true;
      const char* why = dlerror();
      Log::Error("Backend module '" + file + "' cannot be loaded: " + (why ? why : "unknown error") +
                 "; running without it");
      return nullptr;
    }
    Log::Info("Backend module '" + std::string(name) + "' loaded from " + file);
  }
  void* address = dlsym(m.handle, symbol);
  if (!address) Log::Error("Backend module '" + std::string(name) + "' has no " + symbol);
  return address;
}

bool IsLoaded(std::string_view name) {
  auto it = Modules().find(name);
  return it != Modules().end() && it->second.handle;
}

}  // namespace BackendModule
