/*
 * Switches a portal's graphics by polling two conditions that must hold together: the isVisible
 * flag, which other code writes, and the player's distance along z. OnStart finds the player and
 * hides the graphics before it starts the polling routine, which reads both.
 */
#include "portals/portal_enabler.h"

#include <cmath>

#include "core/player_lookup.h"

void PortalEnabler::Describe(Fields& f) {
  f.Field("ActiveDistance", ActiveDistance);
  f.Field("GFX", GFX);
  f.Field("UpdateRate", UpdateRate);
  f.Field("player", player);
  f.Field("isVisible", isVisible);
  f.Method("SetVisibility", &PortalEnabler::SetVisibility);
  f.Routine("checkPlayerDistance", &PortalEnabler::checkPlayerDistance);
}

void PortalEnabler::OnStart() {
  Transform* found = PlayerLookup::AmongAncestorsChildren(*transform);
  if (!found) {
    SceneObject* tagged = SceneObject::FindWithTag("Player");
    found = tagged ? &tagged->transform : nullptr;
  }
  player = found;
  if (UpdateRate < 1) Log::Warning(DebugName() + ": UpdateRate " + std::to_string(UpdateRate) + " is below 1; checking every frame");
  if (GFX) GFX->SetActive(false);
  StartRoutine("checkPlayerDistance");
}

Routine PortalEnabler::checkPlayerDistance() {
  while (true) {
    const Transform* p = player.Get();
    // Without a player the routine ends for good and leaves the graphics in their last state.
    if (!p) co_return;
    SceneObject* gfx = GFX.Get();
    // A portal at z 420 with the player at 350 is 70 away, so it is near at the default 100.
    const bool near = std::fabs(p->Position().z - transform->Position().z) < ActiveDistance;
    if (gfx) {
      const bool show = isVisible && near;
      if (gfx->ActiveSelf() != show) gfx->SetActive(show);
    }
    const int wait = UpdateRate >= 1 ? 1 / UpdateRate : 0;
    co_await Wait::Seconds(static_cast<float>(wait));
  }
}
