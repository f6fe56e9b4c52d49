#pragma once
// Backend modules: the shared objects that hold the device backends (SDL window with the OpenGL
// renderer, widget drawing and SDL input; the SDL2_mixer sound device; the FFmpeg video decoder),
// so runs that open no window, no sound device and no video never map those libraries. A module
// is loaded on first use from the "backends" folder beside the executable, else from the folder
// the build configured; never from the working directory, the data root or the environment.
// Modules are never unloaded. Each exposes C factories that return the engine's own interfaces.
#include <string>
#include <string_view>

namespace BackendModule {
// The address of `symbol` in module `name` ("display", "audio", "video"), loading the module on
// first use; nullptr when it cannot be loaded or lacks the symbol (one error logged per module,
// naming what failed; the caller goes on with its null backend).
void* Symbol(std::string_view name, const char* symbol);

// Typed form of Symbol for a factory of type Fn (a function pointer type).
template <class Fn>
Fn Function(std::string_view name, const char* symbol) {
  return reinterpret_cast<Fn>(Symbol(name, symbol));
}

// Whether module `name` has been loaded in this process.
bool IsLoaded(std::string_view name);

// The file module `name` is loaded from, or empty when it is in neither folder.
std::string PathOf(std::string_view name);
}  // namespace BackendModule
