/*
 * Registers AppearClone in a level slot while the object lives, so that other code can show the
 * clone without holding a reference to it. `appeared` records that this has happened, because the
 * call may come before OnStart, which would otherwise hide the renderer again.
 */
#include "skills/clone.h"

#include "core/level_slots.h"
#include "platform/render/renderer.h"

void Clone::Describe(Fields& f) {
  f.Field("appeared", appeared);
  f.Method("AppearClone", &Clone::AppearClone);
}

void Clone::OnCreate() {
  LevelSlots::AppearClone.Fill(*this, [this] { AppearClone(); });
}

void Clone::OnDestroy() { LevelSlots::AppearClone.Clear(*this); }

void Clone::OnStart() {
  // Whichever runs first, a shown clone stays shown.
  if (appeared) return;
  if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

void Clone::AppearClone() {
  if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(true);
  appeared = true;
}
