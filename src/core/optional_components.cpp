#include "core/optional_components.h"

#include "localisation/key_hints.h"
#include "localisation/language_management.h"
#include "platform/core/core.h"

namespace OptionalComponents {

Component* On(const SceneObject* obj, std::string_view typeName) {
  if (!obj) return nullptr;
  return obj->GetComponent(typeName);
}

Component* InScene(std::string_view typeName) {
  Scene* scene = ActiveScene();
  if (!scene) return nullptr;
  Component* found = nullptr;
  scene->ForEachObject(
      [&](SceneObject& o) {
        if (!found && o.ActiveInHierarchy()) found = o.GetComponent(typeName);
      },
      false);
  return found;
}

bool ReadBool(const Component* c, std::string_view field, bool def) {
  if (!c) return def;
  FieldList list;
  const_cast<Component*>(c)->Describe(list);
  const FieldInfo* info = list.FindField(field);
  if (!info || info->ops != field_detail::BoolOps()) return def;
  return *static_cast<const bool*>(info->ptr);
}

bool CallIfEnabled(Component* c, std::string_view method) {
  if (!c || !c->Enabled()) return false;
  return c->CallMethod(method);
}

std::string ChangableText(std::string_view key) {
  // Levels keep the dictionary on "GameManager", the menu on "WelcomeManager".
  for (std::string_view hub : {"GameManager", "WelcomeManager"}) {
    const SceneObject* obj = SceneObject::Find(hub);
    if (LanguageManagement* dictionary = obj ? obj->GetComponent<LanguageManagement>() : nullptr) {
      return KeyHints::Fill(dictionary->GetChangableText(key));
    }
  }
  // No dictionary in this scene: the key stands in for its text.
  return std::string(key);
}

}  // namespace OptionalComponents
