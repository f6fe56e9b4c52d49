/*
 * Keeps batches of mesh copies, grows one box around them as they are added, and hands every copy
 * to the draw sink on each submit.
 */
#include "looks/scenery_renderer.h"

void SceneryRenderer::AddBatch(Batch batch) {
  if (!batch.mesh || !batch.material || batch.models.empty()) return;
  for (const Matrix4x4& m : batch.models) {
    const Bounds b = batch.mesh->GetBounds().Transformed(m);
    if (hasBounds_) bounds_.Encapsulate(b);
    else bounds_ = b;
    hasBounds_ = true;
  }
  batches_.push_back(std::move(batch));
}

std::size_t SceneryRenderer::Copies() const {
  std::size_t n = 0;
  for (const Batch& b : batches_) n += b.models.size();
  return n;
}

bool SceneryRenderer::WorldBounds(Bounds& out) const {
  if (!hasBounds_) return false;
  out = bounds_;
  return true;
}

// The view goes unused: copies are submitted whether or not the camera sees them.
void SceneryRenderer::Submit(DrawSink& sink, const CameraView&) {
  for (const Batch& b : batches_)
    for (const Matrix4x4& m : b.models) sink.DrawMesh(*b.mesh, *b.material, m, false);
}
