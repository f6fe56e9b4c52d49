#pragma once
// Lookups of components that may not be part of the build or the scene yet (tutorials, adverts,
// skills, clone, dictionary...): found by registered type name, read through their described
// fields, called through their published methods. Absent means "not enabled": callers skip.
#include <string>
#include <string_view>

class Component;
class SceneObject;

namespace OptionalComponents {
// The component of that type name on `obj`, or nullptr (also for a null object).
Component* On(const SceneObject* obj, std::string_view typeName);
// The first component of that type name on an active object of the active scene, or nullptr.
Component* InScene(std::string_view typeName);
// A bool field of `c` by its described name; `def` when `c` is null or has no such bool field.
bool ReadBool(const Component* c, std::string_view field, bool def);
// Calls a published method when `c` is set and enabled; false when skipped.
bool CallIfEnabled(Component* c, std::string_view method);
// The dictionary text of `key` as shown, key hints filled in (the LanguageManagement on
// "GameManager", else on "WelcomeManager"); the key itself when the scene has no dictionary.
std::string ChangableText(std::string_view key);
}  // namespace OptionalComponents
