/*
 * Keeps listeners in the order they filled and checks each owner just before its call. Filling and
 * clearing edit the stored list, while both call paths walk a copy of it.
 */
#include "core/level_slots.h"

#include <algorithm>

void ListenerSlot::Fill(Component& owner, std::function<void()> call) {
  // Owners destroyed without clearing (a failed hook) go too.
  std::erase_if(listeners_, [&](const Listener& l) { return !l.owner || l.owner.Get() == &owner; });
  // The old entry is removed first, so an owner that fills again moves to the end of the order.
  listeners_.push_back({&owner, std::move(call)});
}

void ListenerSlot::Clear(const Component& owner) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.owner.Get() == &owner; });
}

bool ListenerSlot::CallFirst(bool enabledOnly) const {
  // A copy: the call may fill or clear slots.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& l : listeners) {
    Component* owner = l.owner.Get();
    if (!owner || !owner->gameObject->ActiveInHierarchy() || (enabledOnly && !owner->Enabled())) continue;
    l.call();
    return true;
  }
  return false;
}

void ListenerSlot::CallAll() const {
  // A listener filled during the walk waits for the next CallAll.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& l : listeners) {
    Component* owner = l.owner.Get();
    if (owner && owner->gameObject->ActiveInHierarchy()) l.call();
  }
}
