/*
 * Finds the members of a group by searching the scene on each call, and switches the others off
 * when one turns on.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/core/core.h"
#include "platform/ui/toggle.h"

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  // Looked up rather than registered, so code may set a toggle's group at any time.
  if (Scene* s = gameObject->GetScene()) {
    for (Toggle* t : s->FindObjectsOfType<Toggle>())
      if (t->group.Get() == this && t->IsActiveAndEnabled()) out.push_back(t);
  }
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  const std::vector<Toggle*> members = Toggles();
  return std::any_of(members.begin(), members.end(), [](Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  for (Toggle* t : Toggles()) {
    // The caller has already stored its own on state, so a group that must keep one on lets these
    // go off.
    if (t != on && t->IsOn()) t->SetIsOn(false);
  }
}

void ToggleGroup::Describe(Fields& f) { f.Field("allowSwitchOff", allowSwitchOff); }
