#pragma once
// An upward blower: shows a waiting effect while the player approaches and a lifting effect
// while the player is close, and pushes the player up on entering its trigger.
#include "platform/core/core.h"

class AirLifter : public Component {
 public:
  float ActiveDistance = 50;  // range in which the effects are shown
  float LiftDistance = 3;     // range in which the lifting effect is shown
  float UpwardForce = 2000;   // push on entry; easy difficulties halve a strong one step by step
  Ref<SceneObject> WaitingEffect;
  Ref<SceneObject> LiftingEffect;
  int UpdateRate = 2;  // pause of the effect routine: 1 / UpdateRate whole seconds
  Ref<Transform> player;
  float difficulty = 0;

  // The effect routine, repeated until the scene ends.
  Routine checkPlayerDistance();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
};
