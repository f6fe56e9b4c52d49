#pragma once
// On a renderer of a portal outside its "GFX": the portal's graphics start switched off, so this
// renderer is what first reports the portal on screen and lets them come on.
#include "platform/core/core.h"

class PortalEnabler;

class PortalCameraSaver : public Component {
 public:
  // Scene data, else the PortalEnabler of the parent.
  Ref<PortalEnabler> enabler;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};
