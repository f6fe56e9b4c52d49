#include "camera/camera_fog.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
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
  const float halfHeight = nearClip * std::tan(fov * 0.5f * 0.017453292f);
  const Vector3 toRight = right * halfHeight * aspect;
  const Vector3 toTop = up * halfHeight;

  Vector3 topLeft = forward * nearClip + toTop - toRight;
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
  return (camera.ProjectionMatrix() * camera.WorldToCameraMatrix()).Inverse();
}

// The fog shader's own rule: a pixel at the far plane lies at least farClipPlane from the camera
// and takes the fog colour whole once (distance - start) / (end - start) x density reaches 1.
bool CameraFog::CoversFarPlane(const Camera& camera, Color& colour) const {
  if (!fogShader || fogShader->Name() != "DepthFog" || !fogShader->IsSupported()) return false;
  if (fogColor.a < 1 || !(fogDensity > 0)) return false;
  const float span = std::max(fogEnd - fogStart, 1e-4f);
  if (!((camera.farClipPlane - fogStart) / span * fogDensity >= 1)) return false;
  colour = {fogColor.r, fogColor.g, fogColor.b, 1};
  return true;
}

void CameraFog::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  Material* fog = material();
  const Camera* cam = camera();
  if (!fog || !cam) {
    Graphics::Blit(source, destination);
    return;
  }
  fog->SetMatrix("_FrustumCornersRay", FrustumCornersRay(*cam));
  fog->SetMatrix("_ViewProjectionInverseMatrix", ViewProjectionInverse(*cam));
  fog->SetFloat("_FogDensity", fogDensity);
  fog->SetColor("_FogColor", fogColor);
  fog->SetFloat("_FogStart", fogStart);
  fog->SetFloat("_FogEnd", fogEnd);
  Graphics::Blit(source, destination, fog);
}
