#pragma once
// Draws the MeshFilter's mesh with its materials (one per sub-mesh; we draw the first). A
// renderer whose material is none draws nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_target.h"

class MeshFilter;

class MeshRenderer : public Renderer, public TextureTarget {
 public:
  // Shared materials (scene data).
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  // The first material as shared with other renderers (nullptr: none).
  std::shared_ptr<Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of the first material, made on first access (nullptr when none).
  std::shared_ptr<Material> GetMaterial();
  // Shows a run-time texture as the main texture of this renderer's own material copy.
  void ShowTexture(std::shared_ptr<Texture2D> texture) override;
  // Sets the first material (nullptr: draws nothing).
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

  bool WorldBounds(Bounds& out) const override;
  void Submit(DrawSink& sink, const CameraView& view) override;
  void Describe(Fields& f) override;

 private:
  const Mesh* CurrentMesh() const;
  bool ownCopy_ = false;
  // World bounds of the last call, kept while the transform, the mesh and its box stay the same.
  mutable std::uint64_t boundsStamp_ = 0;
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable Bounds boundsLocal_, boundsWorld_;
};
