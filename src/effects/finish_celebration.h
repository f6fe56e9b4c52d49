#pragma once
// On the level camera's object: when a run is won, a burst of confetti in front of the camera as
// it comes to rest at the end line. Nothing under reduce motion.
#include "platform/core/core.h"

class FinishCelebration : public Component {
 public:
  Ref<SceneObject> confetti;  // template, copied in front of the camera
  float distance = 9;         // ahead of the camera, along its view
  float lift = 1.5f;          // above that point
  float lifetime = 5;         // seconds until the copy is destroyed

  // Copies the confetti (the level's RunWon listener).
  void Play();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;
};
