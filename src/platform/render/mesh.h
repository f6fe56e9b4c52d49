#pragma once
// Triangle mesh: positions, normals, uvs and indices, with its bounds. Built-in shapes have Unity's
// sizes (cube 1, sphere diameter 1, cylinder and capsule 2 high, plane 10 x 10, quad 1 x 1 facing -z).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/bounds.h"
#include "platform/render/gpu_resource.h"

class Mesh : public GpuResource {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;

  // Box around the vertices (call RecalculateBounds after editing them).
  const Bounds& GetBounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals from the triangles.
  void RecalculateNormals();

  // A shared built-in shape by name: Cube, Sphere, Cylinder, Capsule, Plane, Quad; nullptr if unknown.
  static std::shared_ptr<Mesh> BuiltIn(std::string_view name);
  // Makes Mesh (built-in names and OBJ files) loadable as a scene-file asset.
  static void RegisterAssetTypes();
  // A mesh from a Wavefront OBJ resource ("Models/Ramp" -> data/Models/Ramp.obj); nullptr + error.
  static std::shared_ptr<Mesh> LoadObj(std::string_view resourcePath);
  // Parses OBJ text (v, vt, vn, f with polygons fanned); nullptr with `error` set when unusable.
  static std::shared_ptr<Mesh> ParseObj(std::string_view text, std::string& error);

 private:
  Bounds bounds_;
};
