/*
 * Passes this renderer's visibility callbacks on to a PortalEnabler through its isVisible flag,
 * which the enabler weighs together with the player's distance. The direct parent is searched only
 * when no enabler was assigned, and with none found the callbacks do nothing.
 */
#include "portals/portal_camera_saver.h"

#include "portals/portal_enabler.h"

void PortalCameraSaver::Describe(Fields& f) { f.Field("enabler", enabler); }

void PortalCameraSaver::OnStart() {
  if (enabler) return;
  const std::string& name = gameObject->Name();
  Log::Warning(name + "does not have portal enabler assigned so finding from parents.");
  const Transform* parent = transform->Parent();
  enabler = parent ? parent->Owner()->GetComponent<PortalEnabler>() : nullptr;
  if (!enabler) Log::Error(name + " did not find PortalEnabler in parent!");
}

void PortalCameraSaver::OnBecameVisible() {
  PortalEnabler* e = enabler.Get();
  if (!e) return;
  e->isVisible = true;
  Log::Info(gameObject->Name() + "visible");
}

void PortalCameraSaver::OnBecameInvisible() {
  PortalEnabler* e = enabler.Get();
  if (!e) return;
  e->isVisible = false;
  Log::Info(gameObject->Name() + "invisible");
}
