/*
 * Checks the children of each ancestor, nearest first, so a player close in the hierarchy wins
 * over the scene-wide search by name.
 */
#include "obstacles/player_lookup.h"

#include "platform/core/core.h"

Transform* PlayerLookup::ByAncestry(const Transform& from) {
  for (Transform* a = from.Parent(); a; a = a->Parent()) {
    for (Transform* c : a->Children()) {
      if (c->Owner()->Name() == "Player") return c;
    }
  }
  SceneObject* p = SceneObject::Find("Player");
  return p ? &p->transform : nullptr;
}
