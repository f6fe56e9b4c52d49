#pragma once
// An object of a scene (or of a template): name, tag, active flag, transform, components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class Scene;

class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name = "GameObject");
  ~SceneObject() override;

  Transform transform{this};

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating creates components that never ran OnCreate and enables the enabled ones;
  // deactivating disables them, stops their routines and takes colliders out of the world.
  void SetActive(bool active);

  // The scene this object lives in; nullptr for template objects.
  Scene* GetScene() const { return scene_; }
  bool IsTemplate() const { return scene_ == nullptr; }
  bool IsBeingDestroyed() const { return destroying_; }
  // "Root/Child/This".
  std::string Path() const;

  // Components, in order.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  template <class T> T* AddComponent();
  // Adds a component of a registered type by name; nullptr (with an error) if unknown.
  Component* AddComponent(std::string_view typeName);
  // First component of type T (subclasses included, disabled ones too), or nullptr.
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // This object first, then its children depth first. Inactive objects only when asked.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then each parent upwards.
  template <class T> T* GetComponentInParent() const;
  Component* GetComponent(std::string_view typeName) const;

  // Calls every published method of that name on this object's components. Returns how many ran.
  int SendMessage(std::string_view method, const Value& arg = {});

  // Scene-wide lookups over the active scene, active objects only, in hierarchy order.
  static SceneObject* Find(std::string_view nameOrPath);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

 private:
  friend class Scene;
  friend class Component;
  friend class TemplateCopier;
  friend class SceneBuilder;
  Component* Attach(Component* c, const ComponentType& type);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  std::size_t sceneSlot_ = 0;  // place in the scene's object list
  std::vector<std::unique_ptr<Component>> components_;
};

// A tree of objects owned together (root first): a template, or a copy before it joins a scene.
struct ObjectTree {
  std::vector<std::unique_ptr<SceneObject>> objects;
  SceneObject* Root() const { return objects.empty() ? nullptr : objects.front().get(); }
};

// Copies a template (or any object) into the active scene; the copy is named "<name>(Clone)".
// OnCreate and OnEnable run at once; OnStart before its first update.
SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
// Copies keeping the original's local pose under the parent (or the scene root).
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
// Destroys at the end of this frame, or after the delay in game time. Harmless when repeated.
void Destroy(SceneObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);

// The one component of type T in the active scene (active objects, enabled or not), or nullptr.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

template <class T>
T* SceneObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  return static_cast<T*>(Attach(new T(), ComponentRegistry::Instance().TypeOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (T* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
  for (const auto& c : components_) {
    if (T* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : transform.Children()) {
    child->Owner()->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform; t; t = t->Parent()) {
    if (T* c = t->Owner()->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }
