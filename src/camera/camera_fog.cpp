/*
 * OnEnable asks the camera for a depth texture, and OnRenderImage then passes each finished image
 * through the fog material, with fresh matrices and settings. The material and the camera are
 * looked up through accessors that cache them. If either is missing, the image is copied
 * unchanged. AsDistanceFog hands out the same settings as plain values.
 */
#include "camera/camera_fog.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/distance_fog.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

void CameraFog::Describe(Fields& f) {
  f.Field("fogShader", fogShader);
  f.Field("fogDensity", fogDensity);
  f.Field("fogColor", fogColor);
  f.Field("fogStart", fogStart);
  f.Field("fogEnd", fogEnd);
}

Material* CameraFog::material() {
  if (!fogShader || !fogShader->IsSupported()) return nullptr;
  // Comparing shaders lets the cached material survive until fogShader is replaced. A new material
  // needs no further setup, as OnRenderImage sets its values each time.
  if (fogMaterial && fogMaterial->Shader() == fogShader) return fogMaterial.get();
  fogMaterial = std::make_shared<Material>(fogShader);
  return fogMaterial.get();
}

Camera* CameraFog::camera() {
  if (!myCamera) myCamera = GetComponent<Camera>();
  return myCamera.Get();
}

Transform* CameraFog::cameraTransform() {
  Camera* c = camera();
  return c ? c->transform : nullptr;
}

void CameraFog::OnEnable() {
  if (Camera* c = camera()) {
    c->depthTextureMode = DepthTextureMode::Depth;
  } else {
    Log::Warning(DebugName() + ": no camera on this object to fog");
  }
}

Matrix4x4 CameraFog::FrustumCornersRay(const Camera& camera) {
  const Transform& t = *camera.transform;
  const float fov = camera.fieldOfView, nearClip = camera.nearClipPlane, aspect = camera.Aspect();
  const Vector3 forward = t.Forward(), right = t.Right(), up = t.Up();
  // Half the height of the near plane; 0.017453292 turns degrees into radians. A field of view of
  // 90 and a near plane of 0.3 give 0.3 x tan(45°) = 0.3.
  const float halfHeight = nearClip * std::tan(fov * 0.5f * 0.017453292f);
  const Vector3 toRight = right * halfHeight * aspect;
  const Vector3 toTop = up * halfHeight;

  Vector3 topLeft = forward * nearClip + toTop - toRight;
  // The four corners are equally far from the camera, so one scale serves them all. Normalizing
  // and scaling amounts to dividing by nearClip: with near 0.3, half height 0.3 and aspect 2, the
  // top left ray is 2 left, 1 up and 1 forward. Multiplied by a depth along the view direction, it
  // gives the offset from the camera.
  const float scale = topLeft.Magnitude() / nearClip;
  topLeft = topLeft.Normalized() * scale;
  const Vector3 topRight = (forward * nearClip + toRight + toTop).Normalized() * scale;
  const Vector3 bottomLeft = (forward * nearClip - toTop - toRight).Normalized() * scale;
  const Vector3 bottomRight = (forward * nearClip + toRight - toTop).Normalized() * scale;

  Matrix4x4 m = Matrix4x4::Identity();
  m.SetRow(0, {bottomLeft.x, bottomLeft.y, bottomLeft.z, 0});
  m.SetRow(1, {bottomRight.x, bottomRight.y, bottomRight.z, 0});
  m.SetRow(2, {topRight.x, topRight.y, topRight.z, 0});
  m.SetRow(3, {topLeft.x, topLeft.y, topLeft.z, 0});
  return m;
}

Matrix4x4 CameraFog::ViewProjectionInverse(const Camera& camera) {
  // World-to-camera applies first and projection second, so the inverse leads from clip space back
  // to world space.
  return (camera.ProjectionMatrix() * camera.WorldToCameraMatrix()).Inverse();
}

bool CameraFog::AsDistanceFog(DistanceFog& fog) const {
  // A supported shader of another name also returns false, and fog is then left untouched.
  if (!fogShader || fogShader->Name() != "DepthFog" || !fogShader->IsSupported()) return false;
  fog = {fogColor, fogStart, fogEnd, fogDensity};
  return true;
}

void CameraFog::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  Material* fog = material();
  const Camera* cam = camera();
  if (!fog || !cam) {
    // The image still has to reach the destination when no fog can be drawn.
    Graphics::Blit(source, destination);
    return;
  }
  // Recomputed for every image because the camera may have moved, turned or changed its lens since
  // the last one.
  fog->SetMatrix("_FrustumCornersRay", FrustumCornersRay(*cam));
  fog->SetMatrix("_ViewProjectionInverseMatrix", ViewProjectionInverse(*cam));
  fog->SetFloat("_FogDensity", fogDensity);
  fog->SetColor("_FogColor", fogColor);
  fog->SetFloat("_FogStart", fogStart);
  fog->SetFloat("_FogEnd", fogEnd);
  Graphics::Blit(source, destination, fog);
}
