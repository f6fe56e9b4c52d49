#pragma once
// A group of boxes held in place until the player comes near (or has passed: the distance is
// signed), then released once. The group's object is named "...droppingBox..." so that the game
// manager leaves its children frozen at the start.
#include "platform/core/core.h"

class AudioManager;

class DroppingBox : public Component {
 public:
  float distance = 20;  // trigger distance along z, before the difficulty factor
  bool UseGravityOnAll = false;  // also switch the children's gravity off and on
  Ref<Transform> playerTransform;
  Ref<AudioManager> audiomanager;
  float difficulity = 0;
  float distancingFactor = 0;  // min(difficulity, 1)

  // Plays the structure-collapse clip through the audio manager's effect player.
  void PlaySound();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  bool warnedNoPlayer_ = false;
};
