/*
 * Finds the player's transform by name near the caller, by name in the whole scene, or by tag.
 */
#include "core/player_lookup.h"

#include "platform/core/core.h"

Transform* PlayerLookup::AmongAncestorsChildren(const Transform& from) {
  // Starting at the parent means siblings are searched but the children of `from` are not; a root
  // object gets nullptr.
  for (Transform* a = from.Parent(); a; a = a->Parent()) {
    for (Transform* c : a->Children()) {
      if (c->Owner()->Name() == "Player") return c;
    }
  }
  return nullptr;
}

Transform* PlayerLookup::ByAncestry(const Transform& from) {
  if (Transform* t = AmongAncestorsChildren(from)) return t;
  SceneObject* p = SceneObject::Find("Player");
  return p ? &p->transform : nullptr;
}

Transform* PlayerLookup::ByTag() {
  SceneObject* p = SceneObject::FindWithTag("Player");
  return p ? &p->transform : nullptr;
}
