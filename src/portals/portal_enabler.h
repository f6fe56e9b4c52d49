#pragma once
// Shows a portal's graphics only while the portal is on screen and the player is within
// ActiveDistance of it along the course (world z).
#include "platform/core/core.h"

class PortalEnabler : public Component {
 public:
  float ActiveDistance = 100;
  Ref<SceneObject> GFX;
  // Checks per second, in whole-number seconds between checks: 1 waits a second, 2 or more
  // check every frame.
  int UpdateRate = 2;
  Ref<Transform> player;
  // On screen, as last reported by the portal's renderers.
  bool isVisible = false;

  void SetVisibility(bool value) { isVisible = value; }
  Routine checkPlayerDistance();

  void Describe(Fields& f) override;
  void OnStart() override;
};
