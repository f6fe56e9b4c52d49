#pragma once
// Trigger at the start of the course: start text on entry, live HUD text on exit.
#include "platform/core/core.h"

class StartLine : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
