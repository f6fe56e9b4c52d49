#pragma once
// A hook of the mouse-look sandbox kept for its HUD to come; it does nothing yet.
#include "platform/core/core.h"

class MultiPlayerUI : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;
};
