#pragma once
// A cube that travels along its path once the level starts: its path follower is held off
// until GameStarted.
#include "platform/core/core.h"

class NPC_cube : public Component {
 public:
  // Lets the path follower on this object run.
  void GameStarted();

  void Describe(Fields& f) override;
  void OnStart() override;
};
