#pragma once
// A collider shaped like a mesh: a built-in one ("Cube", "Sphere", "Cylinder", "Capsule", "Plane",
// "Quad") or an OBJ resource path. Bodies always use the convex hull; static colliders use the
// triangles unless convex is set.
#include <string>

#include "platform/physics/collider.h"

class MeshCollider : public Collider {
 public:
  const std::string& Mesh() const { return mesh_; }
  void SetMesh(std::string mesh);
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);
  void Describe(Fields& f) override;

 private:
  std::string mesh_ = "Cube";
  bool convex_ = false;
};
