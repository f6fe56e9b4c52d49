#pragma once
// Base of things the GPU backend keeps a copy of (meshes, textures, render textures). Each has a
// process-unique id; when it dies the backend is told so it can free its copy.
#include <cstdint>
#include <functional>

class GpuResource {
 public:
  GpuResource();
  virtual ~GpuResource();
  GpuResource(const GpuResource&);
  GpuResource& operator=(const GpuResource&);

  std::uint64_t GpuId() const { return gpuId_; }
  // Bumped whenever the CPU data changes, so the backend re-uploads.
  std::uint64_t Version() const { return version_; }
  void MarkChanged() { ++version_; }

  // The backend's release callback (nullptr: none). Called with the id of each resource that dies.
  static void SetReleaseHook(std::function<void(std::uint64_t)> hook);

 private:
  std::uint64_t gpuId_;
  std::uint64_t version_ = 1;
};
