#pragma once
// On a portal's trigger: carries the player to the receiving portal once it has passed behind
// this portal's plane (the side opposite the trigger's up direction), keeping its offset and
// turning with the portals; anything else that enters is dropped just beyond the receiver along
// z with a push. After a crossing the player is ignored for `limited_time` seconds.
#include "platform/core/core.h"

class PortalTeleporter : public Component {
 public:
  // Scene data, else the nearest ancestor's child "Player", else the object tagged "Player".
  Ref<Transform> player;
  Ref<Transform> reciever;
  float limited_time = 1.5f;
  float timer = 0;
  bool playerIsOverlapping = false;

  // Drops a non-player object 2 units beyond the receiver along world z and pushes it on.
  void ObjectTeleport(SceneObject& object);

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
