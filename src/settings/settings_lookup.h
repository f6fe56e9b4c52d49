#pragma once
// Lookups shared by the settings pages: a widget on a scene object found by name, a widget on a
// named child of a given object, and the menu hub's components. Each logs what it cannot find, so
// a page whose scene lacks an object says so and goes on without it.
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "platform/ui/toggle.h"

namespace SettingsLookup {
// The menu's hub object, "WelcomeManager" (nullptr when the scene has none).
SceneObject* WelcomeManager();

// A component on the menu hub, or nullptr (logged for `who`).
template <class T>
T* OnWelcomeManager(std::string_view who, std::string_view what) {
  SceneObject* hub = WelcomeManager();
  T* c = hub ? hub->GetComponent<T>() : nullptr;
  if (!c) Log::Warning(std::string(who) + ": no " + std::string(what) + " on the object WelcomeManager");
  return c;
}

// Logs that `who` found no `what` named `name`.
void ReportMissing(std::string_view who, std::string_view what, std::string_view name);

// The T on the active scene object named `name`, or nullptr (logged).
template <class T>
T* ByName(std::string_view who, std::string_view name, std::string_view what) {
  SceneObject* obj = SceneObject::Find(name);
  T* c = obj ? obj->GetComponent<T>() : nullptr;
  if (!c) ReportMissing(who, what, name);
  return c;
}

// The T on the child `name` of `parent` (inactive children too), or nullptr (logged).
template <class T>
T* OnChild(std::string_view who, const SceneObject* parent, std::string_view name, std::string_view what) {
  Transform* child = parent ? parent->transform.Find(name) : nullptr;
  T* c = child ? child->Owner()->GetComponent<T>() : nullptr;
  if (!c) ReportMissing(who, what, name);
  return c;
}

// The child object `name` of `parent`, or nullptr (logged).
SceneObject* Child(std::string_view who, const SceneObject* parent, std::string_view name);

// A toggle that may be missing: off, and set to nothing.
inline bool IsOn(const Ref<Toggle>& t) { return t && t->IsOn(); }
inline void SetOn(const Ref<Toggle>& t, bool on) {
  if (t) t->SetIsOn(on);
}
}  // namespace SettingsLookup
