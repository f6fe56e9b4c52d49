/*
 * Writes the plane's visibility into the PortalEnabler two levels up. Without the check for an
 * active object, graphics hidden for distance would also clear isVisible, and the portal could
 * then stay dark when the player came near.
 */
#include "portals/renderer_plane_enabler.h"

#include "portals/portal_enabler.h"

void RendererPlaneEnabler::Describe(Fields& f) { f.Field("enabler", enabler); }

void RendererPlaneEnabler::OnStart() {
  const Transform* gfx = transform->Parent();
  const Transform* portal = gfx ? gfx->Parent() : nullptr;
  enabler = portal ? portal->Owner()->GetComponent<PortalEnabler>() : nullptr;
  if (!enabler) Log::Warning(DebugName() + ": no PortalEnabler on the portal two levels up");
}

void RendererPlaneEnabler::OnBecameVisible() {
  if (PortalEnabler* e = enabler.Get()) e->isVisible = true;
}

void RendererPlaneEnabler::OnBecameInvisible() {
  if (!gameObject->ActiveInHierarchy()) return;
  if (PortalEnabler* e = enabler.Get()) e->isVisible = false;
}
