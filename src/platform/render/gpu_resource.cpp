/*
 * Numbers resources from one rising counter and passes the id of each destroyed one to a single
 * process-wide hook.
 */
#include "platform/render/gpu_resource.h"

namespace {
std::uint64_t g_nextId = 1;
std::function<void(std::uint64_t)>& Hook() {
  static std::function<void(std::uint64_t)> hook;
  return hook;
}
}  // namespace

GpuResource::GpuResource() : gpuId_(g_nextId++) {}
// A copy takes a new id, so its death never releases the original's GPU data.
GpuResource::GpuResource(const GpuResource& o) : gpuId_(g_nextId++), version_(o.version_) {}
// Keeps this object's id; only the version moves.
GpuResource& GpuResource::operator=(const GpuResource&) {
  ++version_;
  return *this;
}
GpuResource::~GpuResource() {
  if (Hook()) Hook()(gpuId_);
}
void GpuResource::SetReleaseHook(std::function<void(std::uint64_t)> hook) { Hook() = std::move(hook); }
