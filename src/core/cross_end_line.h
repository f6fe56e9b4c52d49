#pragma once
// Second end trigger that only plays a particle effect at the player.
#include "platform/core/core.h"

class CrossEndLine : public Component {
 public:
  Ref<SceneObject> EndLinePS;

  void Describe(Fields& f) override;
  void OnTriggerEnter(Collider& other) override;
};
