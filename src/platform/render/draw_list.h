#pragma once
// What renderers hand to the GPU backend for one camera: mesh draws (batched into instanced draws
// by mesh and material) and dynamic geometry (particles), plus the camera's view.
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

class Mesh;
class Material;

// The camera a pass is drawn for.
struct CameraView {
  Matrix4x4 view;        // world to camera, z flipped for OpenGL
  Matrix4x4 projection;
  Vector3 position;
  Vector3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  int width = 1, height = 1;
  float nearClip = 0.3f, farClip = 1000.0f;
};

struct MeshDraw {
  const Mesh* mesh;
  const Material* material;
  Matrix4x4 model;
  float depth;  // distance along the view direction, for sorting transparent draws
  bool castShadows;
};

// Vertices of camera-facing quads or other CPU-built triangles, in world space.
struct DynamicVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};
struct DynamicDraw {
  std::vector<DynamicVertex> vertices;  // three per triangle
  const Material* material;
  float depth;
};

// Custom drawables (particle systems) add their geometry here.
class DrawSink {
 public:
  virtual ~DrawSink() = default;
  // One copy of a mesh; copies sharing mesh and material become one instanced draw.
  virtual void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model,
                        bool castShadows = true) = 0;
  // Triangles built on the CPU this frame (moved in).
  virtual void DrawTriangles(std::vector<DynamicVertex> vertices, const Material& material, Vector3 centre) = 0;
};

// The draw list of one camera pass.
class DrawList final : public DrawSink {
 public:
  explicit DrawList(const CameraView& view) : view_(view) {}
  // Empties the list for another camera, keeping its storage.
  void Reset(const CameraView& view);
  void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model,
                bool castShadows = true) override;
  void DrawTriangles(std::vector<DynamicVertex> vertices, const Material& material, Vector3 centre) override;
  // Opaque by shader, material and mesh; transparent back to front.
  void Sort();

  const CameraView& View() const { return view_; }
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  std::vector<DynamicDraw> dynamic;

 private:
  CameraView view_;
};
