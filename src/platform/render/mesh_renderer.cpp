/*
 * Supplies an object's mesh, material and transform to a draw sink, and works out its world box.
 * The mesh is looked up on the MeshFilter at each use, so a swapped mesh takes effect at once. The
 * first material slot is shared until GetMaterial replaces it with a private copy, and setting a
 * material makes it shared again.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_filter.h"

void MeshRenderer::Describe(Fields& f) {
  f.Field("materials", materials);
  f.Field("castShadows", castShadows);
  f.Field("receiveShadows", receiveShadows);
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
  return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials.front() = std::move(m);
  ownCopy_ = false;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
  if (materials.empty() || !materials.front()) return nullptr;
  // Later calls return the same copy, so edits accumulate on it and other renderers keep the
  // original.
  if (!ownCopy_) {
    auto copy = std::make_shared<Material>(*materials.front());
    copy->SetName(copy->Name() + " (Instance)");
    materials.front() = copy;
    ownCopy_ = true;
  }
  return materials.front();
}

const Mesh* MeshRenderer::CurrentMesh() const {
  MeshFilter* mf = gameObject->GetComponent<MeshFilter>();
  return mf && mf->mesh ? mf->mesh.get() : nullptr;
}

bool MeshRenderer::WorldBounds(Bounds& out) const {
  const Mesh* mesh = CurrentMesh();
  if (!mesh) return false;
  const std::uint64_t stamp = transform->WorldChangeStamp();
  const Bounds& local = mesh->GetBounds();
  auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  // The box is compared as well as the address, because a mesh edited in place keeps its address
  // but can get new bounds.
  if (mesh != boundsMesh_ || stamp != boundsStamp_ || !same(local.center, boundsLocal_.center) ||
      !same(local.extents, boundsLocal_.extents)) {
    boundsWorld_ = local.Transformed(transform->LocalToWorldMatrix());
    boundsMesh_ = mesh;
    boundsStamp_ = stamp;
    boundsLocal_ = local;
  }
  out = boundsWorld_;
  return true;
}

void MeshRenderer::Submit(DrawSink& sink, const CameraView&) {
  const Mesh* mesh = CurrentMesh();
  if (!mesh) return;
  for (const auto& m : materials)
    if (m) {
      sink.DrawMesh(*mesh, *m, transform->LocalToWorldMatrix(), castShadows);
      break;  // one sub-mesh per mesh
    }
}

void MeshRenderer::ShowTexture(std::shared_ptr<Texture2D> texture) {
  // Without a first material the texture is dropped.
  if (std::shared_ptr<Material> m = GetMaterial()) m->SetMainTexture(std::move(texture));
}
