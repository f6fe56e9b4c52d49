/*
 * Reaches components through their registered type names, so no subsystem header is needed.
 * ReadBool and Call accept the null that On or Add may return, which lets callers chain them
 * without a check. Mismatch compares a table entry with the registry.
 */
#include "core/optional_components.h"

#include <memory>

#include "platform/core/core.h"

namespace OptionalComponents {

namespace {
// The value of `c`'s described bool field `name`, or nullptr; `list` holds the description.
const bool* BoolFieldOf(const Component& c, std::string_view name, FieldList& list) {
  // Describe is not const, hence the cast. The result points into the component itself, so it must
  // not outlive it.
  const_cast<Component&>(c).Describe(list);
  const FieldInfo* info = list.FindField(name);
  // Comparing ops is the type check: a field of another type gives nullptr rather than being read
  // as a bool.
  return info && info->ops == field_detail::BoolOps() ? static_cast<const bool*>(info->ptr) : nullptr;
}
}  // namespace

Component* On(const SceneObject* obj, const Member& m) { return obj ? obj->GetComponent(m.type) : nullptr; }

bool ReadBool(const Component* c, const Member& m, bool def) {
  if (!c) return def;
  FieldList list;
  const bool* field = BoolFieldOf(*c, m.name, list);
  return field ? *field : def;
}

bool Call(Component* c, const Member& m) { return c && c->CallMethod(m.name); }

Component* Add(SceneObject& obj, const Member& m) {
  return ComponentRegistry::Instance().Find(m.type) ? obj.AddComponent(m.type) : nullptr;
}

std::string Mismatch(const Member& m) {
  const ComponentType* type = ComponentRegistry::Instance().Find(m.type);
  if (!type) return "";
  const std::string what = std::string(m.type) + "." + std::string(m.name);
  switch (m.kind) {
    case MemberKind::Type:
      return "";
    case MemberKind::Method:
      return type->FindMethod(m.name) ? "" : what + " is not a published method";
    case MemberKind::BoolField: {
      if (!type->create) return what + ": the type cannot be made to look at its fields";
      // Methods can be looked up on the type, but fields show only when an instance describes
      // itself, so a temporary one is made and freed on return.
      const std::unique_ptr<Component> probe(type->create());
      FieldList list;
      return BoolFieldOf(*probe, m.name, list) ? "" : what + " is not a described bool field";
    }
  }
  return "";
}

}  // namespace OptionalComponents
