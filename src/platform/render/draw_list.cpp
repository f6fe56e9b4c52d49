/*
 * Gathers one camera's draws and puts them in the order the backend wants. Draws without a shader,
 * or whose material has faded out, are dropped on entry, so later steps can rely on a shader being
 * there. Depth is measured against view_, so Reset must precede the next camera's draws, and Sort
 * follows the last of them.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

void DrawList::Reset(const CameraView& view) {
  view_ = view;
  opaque.clear();
  transparent.clear();
  dynamic.clear();
}

void DrawList::DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model, bool castShadows) {
  if (!material.Shader() || material.Shader()->FadedOut(material)) return;
  float depth = Vector3::Dot(model.GetPosition() - view_.position, view_.forward);
  MeshDraw d{&mesh, &material, model, depth, castShadows && material.Shader()->CastsShadows()};
  if (material.Shader()->Queue() == RenderQueue::Transparent) transparent.push_back(d);
  else opaque.push_back(d);
}

void DrawList::DrawTriangles(std::vector<DynamicVertex> vertices, const Material& material, Vector3 centre) {
  if (!material.Shader() || vertices.empty() || material.Shader()->FadedOut(material)) return;
  dynamic.push_back({std::move(vertices), &material, Vector3::Dot(centre - view_.position, view_.forward)});
}

void DrawList::Sort() {
  // Pointer order means nothing in itself; it brings equal shaders, materials and meshes side by
  // side so the backend can draw them as one run.
  std::stable_sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    const Shader* sa = a.material->Shader().get();
    const Shader* sb = b.material->Shader().get();
    if (sa != sb) return sa < sb;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
  std::stable_sort(dynamic.begin(), dynamic.end(),
                   [](const DynamicDraw& a, const DynamicDraw& b) { return a.depth > b.depth; });
}
