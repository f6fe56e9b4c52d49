#pragma once
// On a portal's render plane ("GFX/RenderPlane"): tells the portal's enabler whether the plane is
// on screen.
#include "platform/core/core.h"

class PortalEnabler;

class RendererPlaneEnabler : public Component {
 public:
  Ref<PortalEnabler> enabler;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnBecameVisible() override;
  // The plane going dark with its graphics says nothing about the portal being on screen, so
  // only a plane that is still switched on reports itself out of view.
  void OnBecameInvisible() override;
};
