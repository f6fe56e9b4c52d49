/*
 * Finds scene objects by name for the settings pages. Child treats a null parent like a missing
 * child, with a warning and nullptr, while WelcomeManager returns its result without logging.
 */
#include "settings/settings_lookup.h"

namespace SettingsLookup {

SceneObject* WelcomeManager() { return SceneObject::Find("WelcomeManager"); }

void ReportMissing(std::string_view who, std::string_view what, std::string_view name) {
  Log::Warning(std::string(who) + ": no " + std::string(what) + " named " + std::string(name));
}

SceneObject* Child(std::string_view who, const SceneObject* parent, std::string_view name) {
  Transform* child = parent ? parent->transform.Find(name) : nullptr;
  if (!child) ReportMissing(who, "child object", name);
  return child ? child->Owner() : nullptr;
}

}  // namespace SettingsLookup
