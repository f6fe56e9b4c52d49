#pragma once
// Draws a level's scenery: many copies of a few meshes, each batch one material, handed to the
// renderer as copies of one mesh and material so each batch becomes one instanced draw. It casts
// no shadows and has no collider: scenery is only seen.
#include <memory>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

class SceneryRenderer : public Renderer {
 public:
  struct Batch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::vector<Matrix4x4> models;  // object to world, one per copy
  };

  // Adds a batch; the renderer's box grows to hold it.
  void AddBatch(Batch batch);
  const std::vector<Batch>& Batches() const { return batches_; }
  // Copies over all batches.
  std::size_t Copies() const;

  bool WorldBounds(Bounds& out) const override;
  void Submit(DrawSink& sink, const CameraView& view) override;

 private:
  std::vector<Batch> batches_;
  Bounds bounds_;
  bool hasBounds_ = false;
};
