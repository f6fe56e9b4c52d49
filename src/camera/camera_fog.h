#pragma once
// Depth fog on a camera: after the camera has drawn, its image goes through the fog shader, which
// rebuilds each pixel's world position from the depth texture with the view's corner rays.
#include <memory>

#include "platform/core/core.h"
#include "platform/math/matrix4x4.h"

class Camera;
class Material;
class Shader;

class CameraFog : public Component {
 public:
  std::shared_ptr<Shader> fogShader;
  // Made from fogShader on first use, and again when fogShader changes.
  std::shared_ptr<Material> fogMaterial;
  Ref<Camera> myCamera;
  float fogDensity = 1;
  Color fogColor = Color::White();
  float fogStart = 0;
  float fogEnd = 2;

  // The fog material, or nullptr without a shader this device runs.
  Material* material();
  // The camera on this object, looked up once.
  Camera* camera();
  Transform* cameraTransform();

  // The four corner rays of the camera's view, one per row (x, y, z, 0): bottom left, bottom
  // right, top right, top left; each ray is one unit long along the view direction.
  static Matrix4x4 FrustumCornersRay(const Camera& camera);
  // Inverse of projection x world-to-camera.
  static Matrix4x4 ViewProjectionInverse(const Camera& camera);

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;
  // The fog's settings, when its shader is the depth fog whose rule distance_fog.h spells out.
  bool AsDistanceFog(DistanceFog& fog) const override;
};
