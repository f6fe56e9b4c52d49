/*
 * Stores the mesh name and convex flag; a changed value marks the shape for rebuilding, which
 * looks up the mesh.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/fields.h"

void MeshCollider::SetMesh(std::string mesh) {
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

void MeshCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("mesh", mesh_);
  f.Field("convex", convex_);
}
