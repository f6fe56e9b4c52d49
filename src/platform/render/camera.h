#pragma once
// A camera: perspective view of the scene into the screen or a render texture. Cameras draw in
// depth order (render-texture cameras first); components on the camera's object with
// OnRenderImage form its image-effect chain, in component order.
//
// Screen points are pixels from the bottom-left; viewport points run 0..1. Rays start on the near
// plane and point away from the camera.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/ray.h"
#include "platform/render/texture.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class DepthTextureMode { None, Depth };

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // lower draws first
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  std::shared_ptr<RenderTexture> targetTexture;  // nullptr: the screen

  // Width over height: the target's unless set.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }
  // Size in pixels of what it draws into (the target texture or the screen).
  int PixelWidth() const;
  int PixelHeight() const;

  // World to camera space, OpenGL style: the camera looks down -z (our +z forward is flipped).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }
  // Perspective projection from fieldOfView, Aspect(), near and far (depth -1..1).
  Matrix4x4 ProjectionMatrix() const;

  // Pixel x, y from the bottom-left and z = distance in front of the camera along its forward.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // Viewport x, y in 0..1 and the same z.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // The world point at screen pixel (x, y) and distance z in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // The first enabled camera tagged "MainCamera" in the active scene, or nullptr.
  static Camera* Main();
  // Enabled cameras on active objects of the active scene.
  static std::vector<Camera*> AllCameras();

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspect_ = 0;
};
