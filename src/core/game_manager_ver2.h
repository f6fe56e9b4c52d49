#pragma once
// With PlayerMovement_New, a minimal pair for trying out a velocity-driven body: holds the body
// (the object tagged "Player") still until J is pressed.
#include "platform/core/core.h"

class GameManager_Ver2 : public Component {
 public:
  Ref<SceneObject> player;
  bool GameStarted = false;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;

 private:
  // A press of J seen by a frame, kept for the next physics step: frames without a step must not
  // lose it.
  bool startPressed_ = false;
};
