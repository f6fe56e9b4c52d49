#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include <vector>

#include "platform/core/component.h"

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // The active, enabled toggles of the scene that name this group, in hierarchy order.
  std::vector<Toggle*> Toggles() const;
  // Whether any member is on.
  bool AnyTogglesOn() const;
  // Called by a member that turned on: the others turn off (raising their events).
  void NotifyToggleOn(Toggle* on);

  void Describe(Fields& f) override;
};
