#include "skills/effect_lifetime.h"

void EffectLifetime::Describe(Fields& f) { f.Field("Lifetime", Lifetime); }

void EffectLifetime::OnCreate() {
  // Templates are never removed, only their copies.
  if (!gameObject->IsTemplate()) Destroy(gameObject, Lifetime);
}
