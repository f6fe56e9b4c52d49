/*
 * Implements scene objects, with their active state, path and components, and the free functions
 * that copy and destroy them at run time. An object can exist outside a scene, as a template or a
 * tree still being built, and scene_ decides whether a change is passed on to the scene or only
 * stored. Copies are named and placed while still detached and are then adopted by the active
 * scene. Destruction is only requested here; the owning scene carries it out.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/template_copier.h"
#include "platform/log/log.h"

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// The object's own flag and its effective state can differ: set active under an inactive parent,
// it has activeSelf_ true and activeInHierarchy_ false. Without a scene only this object's two
// flags are updated, and its children are not visited.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform.Parent();
  bool parentActive = p ? p->Owner()->activeInHierarchy_ : true;
  if (scene_) {
    scene_->UpdateActiveInHierarchy(*this, parentActive);
  } else {
    activeInHierarchy_ = active && parentActive;
  }
}

std::string SceneObject::Path() const {
  // Gathered root first, then joined once: prepending name by name is quadratic in the depth.
  std::vector<const std::string*> names{&name_};
  for (Transform* p = transform.Parent(); p; p = p->Parent()) names.push_back(&p->Owner()->Name());
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    // Testing the iterator as well as the string keeps the separator after a root with an empty
    // name: "" and "A" give "/A".
    if (!path.empty() || it != names.rbegin()) path += '/';
    path += **it;
  }
  return path;
}

// Takes ownership of `c`. The type, object and transform are set first so that they are in place
// when CreateComponent runs. While the scene is being built or torn down, or the object is
// inactive, the component is only stored.
Component* SceneObject::Attach(Component* c, const ComponentType& type) {
  c->type_ = &type;
  c->gameObject = this;
  c->transform = &transform;
  components_.emplace_back(c);
  // At run time a new component is created at once (its object being active).
  if (scene_ && !scene_->building_ && !scene_->tearingDown_ && activeInHierarchy_) scene_->CreateComponent(*c);
  return c;
}

// Does not look for an existing component, so an object can hold several of one type.
Component* SceneObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type || !type->create) {
    Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "'");
    return nullptr;
  }
  return Attach(type->create(), *type);
}

// Compares the exact type name and returns the first match in the order of attachment.
Component* SceneObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

int SceneObject::SendMessage(std::string_view method, const Value& arg) {
  int count = 0;
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->CallMethod(method, arg)) ++count;
  }
  if (count == 0) Log::Warning("SendMessage " + std::string(method) + " has no receiver on '" + Path() + "'");
  return count;
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  // Without an engine or an active scene this lookup and the two tag lookups below find nothing
  // and log no error.
  Scene* s = ActiveScene();
  return s ? s->Find(nameOrPath) : nullptr;
}
SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  Scene* s = ActiveScene();
  return s ? s->FindWithTag(tag) : nullptr;
}
std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
  Scene* s = ActiveScene();
  return s ? s->FindAllWithTag(tag) : std::vector<SceneObject*>{};
}

Scene* ActiveScene() {
  Engine* e = Engine::Current();
  return e ? e->ActiveScene() : nullptr;
}

namespace {
// The scene a copy goes into (the active one), or nullptr with an error.
Scene* CopyTarget(const SceneObject* original) {
  Scene* scene = ActiveScene();
  if (!original || !scene) {
    Log::Error("Instantiate: the object to copy is missing");
    return nullptr;
  }
  return scene;
}

// A copy of the object tree, named after it and placed by `place`, not yet in a scene.
template <class Place>
ObjectTree CopyOf(const SceneObject& original, Place&& place) {
  ObjectTree tree = TemplateCopier::Copy(original);
  SceneObject* root = tree.Root();
  // A copy of "Goblin" is named "Goblin(Clone)", and a copy of that copy gets the suffix twice.
  root->SetName(original.Name() + "(Clone)");
  place(root->transform);
  return tree;
}
}  // namespace

SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
  Scene* scene = CopyTarget(original);
  if (!scene) return nullptr;
  return scene->AdoptCopy(CopyOf(*original,
                                 [&](Transform& t) {
                                   // World pose as given, under the parent.
                                   if (parent) {
                                     // The copy is not attached yet, so the local pose is worked
                                     // out from the parent directly. With an unrotated, unscaled
                                     // parent at (10,0,0), the position (12,0,0) becomes (2,0,0)
                                     // locally. The scale is the original's local scale, with no
                                     // correction for the parent's.
                                     t.SetLocalPose(parent->InverseTransformPoint(position),
                                                    Quaternion::Inverse(parent->Rotation()) * rotation,
                                                    original->transform.LocalScale());
                                   } else {
                                     t.SetLocalPose(position, rotation, original->transform.LocalScale());
                                   }
                                 }),
                          parent);
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
  Scene* scene = CopyTarget(original);
  if (!scene) return nullptr;
  // The template's local pose is kept under the parent.
  return scene->AdoptCopy(CopyOf(*original, [](Transform&) {}), parent);
}

void Destroy(SceneObject* object, float delay) {
  if (!object) return;
  // Having no scene is what marks an object as a template here.
  if (!object->GetScene()) {
    Log::Error("Destroy: '" + object->Name() + "' is a template and cannot be destroyed");
    return;
  }
  object->GetScene()->RequestDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
  // A component that is not attached to an object is ignored without a message, like a null
  // pointer.
  if (!component || !component->gameObject) return;
  Scene* s = component->gameObject->GetScene();
  if (!s) {
    Log::Error("Destroy: " + component->DebugName() + " belongs to a template and cannot be destroyed");
    return;
  }
  s->RequestDestroy(component, delay);
}
