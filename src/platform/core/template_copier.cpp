/*
 * Copies an object tree in two passes. The first builds the objects and a new component for each
 * creatable source component, recording which copy stands for which source; the second copies
 * field values with the help of that map. The split is needed because a field may refer to an
 * object or component that comes later in the tree.
 */
#include "platform/core/template_copier.h"

#include <unordered_map>

#include "platform/core/fields.h"

namespace {
class CopyContext final : public FieldContext {
 public:
  std::unordered_map<const Object*, Object*> map;
  void DeferReference(const nlohmann::json&, ObjectHandle*, const RefTarget&) override {}
  // A source outside the copied tree is not in the map and comes back unchanged, so the copied
  // field keeps pointing at it.
  Object* MapObject(Object* source) override {
    auto it = map.find(source);
    return it == map.end() ? source : it->second;
  }
};

void CloneStructure(const SceneObject& src, SceneObject* parentCopy, ObjectTree& out, CopyContext& ctx,
                    std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto copy = std::make_unique<SceneObject>(src.Name());
  SceneObject* c = copy.get();
  c->SetTag(src.Tag());
  c->SetActive(src.ActiveSelf());
  c->transform.SetLocalPose(src.transform.LocalPosition(), src.transform.LocalRotation(), src.transform.LocalScale());
  if (parentCopy) c->transform.SetParent(&parentCopy->transform, false);
  ctx.map[&src] = c;
  ctx.map[&src.transform] = &c->transform;
  // Adding the object before recursing keeps parents ahead of children and the root first, as
  // ObjectTree::Root() expects.
  out.objects.push_back(std::move(copy));
  for (const auto& comp : src.Components()) {
    const ComponentType& type = comp->Type();
    // A type without a factory is skipped, so references to such a component stay on the original.
    if (!type.create) continue;
    Component* nc = type.create();
    pairs.push_back({comp.get(), nc});
    ctx.map[comp.get()] = nc;
  }
  for (Transform* child : src.transform.Children()) CloneStructure(*child->Owner(), c, out, ctx, pairs);
}
}  // namespace

ObjectTree TemplateCopier::Copy(const SceneObject& original) {
  ObjectTree out;
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  CloneStructure(original, nullptr, out, ctx, pairs);
  for (auto& [src, dst] : pairs) {
    FieldList from, to;
    const_cast<Component*>(src)->Describe(from);
    dst->Describe(to);
    for (std::size_t i = 0; i < from.fields.size() && i < to.fields.size(); ++i) {
      from.fields[i].ops->copy(*from.fields[i].ops, from.fields[i].ptr, to.fields[i].ptr, ctx);
    }
    dst->enabled_ = src->Enabled();
    SceneObject* owner = static_cast<SceneObject*>(ctx.MapObject(src->gameObject));
    owner->Attach(dst, src->Type());
  }
  return out;
}
