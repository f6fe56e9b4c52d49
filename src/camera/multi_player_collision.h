#pragma once
// A hook of the mouse-look sandbox kept for collisions to come; it does nothing yet.
#include "platform/core/core.h"

class MultiPlayerCollision : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;
};
