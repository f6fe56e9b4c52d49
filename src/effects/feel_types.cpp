#include "effects/feel_types.h"

#include "hud/restart_key.h"
#include "platform/core/component_registry.h"

// One line per type, sorted within its folder.
void RegisterFeelTypes() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  // hud
  r.Register<RestartKey>("RestartKey");
}
