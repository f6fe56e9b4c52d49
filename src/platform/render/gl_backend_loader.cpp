/*
 * Gets the renderer's creation function from the "display" module and wraps its result in a
 * unique_ptr, or returns nullptr with error set if there is no function.
 */
#include "platform/backends/entry_points.h"
#include "platform/core/backend_module.h"
#include "platform/render/null_backend.h"

std::unique_ptr<RenderBackend> MakeGlBackend(const RenderConfig& config, std::string& error) {
  auto make = BackendModule::Function<BackendEntry::RendererFn>("display", BackendEntry::kRenderer);
  if (!make) {
    error = "the display backend module cannot be loaded (see the log)";
    return nullptr;
  }
  return std::unique_ptr<RenderBackend>(make(config, error));
}
