#pragma once
// Gives both cameras of every portal pair (objects tagged "PortalPairs") a screen-sized render
// texture and shows each camera's image on the render plane of the other portal.
#include <memory>
#include <vector>

#include "platform/core/core.h"

class Camera;
class Shader;

class PortalTextureSetup : public Component {
 public:
  // Shader of the render-plane materials: it receives the opposite camera's image as "_MainTex".
  std::shared_ptr<Shader> CameraMatShader;
  // The cameras of each pair, in hierarchy order; the first two are set up.
  std::vector<std::vector<Ref<Camera>>> cameras;

  void Describe(Fields& f) override;
  void OnCreate() override;
};
