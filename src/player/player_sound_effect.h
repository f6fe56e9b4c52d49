#pragma once
// Plays the player's start-up sound once when the level loads.
#include "platform/core/core.h"

class PlayerSoundEffect : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void RequestSound();
};
