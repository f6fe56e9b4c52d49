#pragma once
// A game manager a scene may carry for trying things out; its hooks do nothing yet.
#include "platform/core/core.h"

class M_GameManager : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;
};
