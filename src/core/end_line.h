#pragma once
// Trigger at the end of the course: wins the level, plays the crossing effect, stops the camera.
#include "platform/core/core.h"

class EndLine : public Component {
 public:
  Ref<Transform> player;
  Ref<SceneObject> child;
  Ref<SceneObject> CrossLineEffect;

  // Shows `child` once the player is within 2000 units; checks once a second.
  Routine ProximityCheck();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
};
