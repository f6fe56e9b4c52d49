#include "core/optional_components.h"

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
  // The dictionary is not part of the game yet: its texts read as their keys.
  return std::string(key);
}

}  // namespace OptionalComponents
