#pragma once
// Keeps a portal's camera where the player's camera would stand, relative to this portal, if the
// portal were the other one of its pair, looking the player's way turned by the angle between
// the two portals.
#include "platform/core/core.h"

class PortalCamera : public Component {
 public:
  // The player's camera: scene data, else the nearest ancestor's child "CameraHolder", else the
  // scene object of that name.
  Ref<Transform> playerCamera;
  Ref<Transform> portal;
  Ref<Transform> otherPortal;

  void Describe(Fields& f) override;
  void OnStart() override;
  // After every update, so the pose follows the player's camera as it was moved this frame.
  void OnLateUpdate() override;
};
