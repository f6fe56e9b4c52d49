#include "portals/portal_texture_setup.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace {
// The "GFX/RenderPlane" renderer beside a portal camera, or nullptr with a warning.
MeshRenderer* RenderPlaneOf(const Camera& camera) {
  const Transform* portal = camera.transform->Parent();
  const Transform* plane = portal ? portal->Find("GFX/RenderPlane") : nullptr;
  MeshRenderer* renderer = plane ? plane->Owner()->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) Log::Warning("PortalTextureSetup: no GFX/RenderPlane renderer beside " + camera.DebugName());
  return renderer;
}
}  // namespace

void PortalTextureSetup::Describe(Fields& f) { f.Field("CameraMatShader", CameraMatShader); }

void PortalTextureSetup::OnCreate() {
  const std::vector<SceneObject*> pairs = SceneObject::FindAllWithTag("PortalPairs");
  cameras.assign(pairs.size(), {});
  // Textures keep the size the screen has now.
  const int width = RenderService::ScreenWidth(), height = RenderService::ScreenHeight();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    for (Camera* c : pairs[i]->GetComponentsInChildren<Camera>()) cameras[i].emplace_back(c);
    if (cameras[i].size() < 2) {
      Log::Error("PortalTextureSetup: " + pairs[i]->Path() + " has " + std::to_string(cameras[i].size()) +
                 " active cameras; a portal pair needs two");
      continue;
    }
    Camera* cam0 = cameras[i][0].Get();
    Camera* cam1 = cameras[i][1].Get();
    // Any texture a camera drew into before is dropped with its last user.
    cam0->targetTexture = std::make_shared<RenderTexture>(width, height, 24);
    cam1->targetTexture = std::make_shared<RenderTexture>(width, height, 24);
    // Only worth drawing while its plane is drawn: portals out of reach or out of sight cost no pass.
    cam0->targetTexture->drawnOnlyWhenShown = cam1->targetTexture->drawnOnlyWhenShown = true;
    auto a = std::make_shared<Material>(CameraMatShader);
    a->SetMainTexture(cam0->targetTexture);
    auto b = std::make_shared<Material>(CameraMatShader);
    b->SetMainTexture(cam1->targetTexture);
    // Each portal shows what the camera at the other portal sees.
    if (MeshRenderer* plane = RenderPlaneOf(*cam0)) plane->SetSharedMaterial(b);
    if (MeshRenderer* plane = RenderPlaneOf(*cam1)) plane->SetSharedMaterial(a);
  }
}
