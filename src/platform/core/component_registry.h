#pragma once
// Component types by name: factories for scene files, published methods and routines by name.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/fields.h"

class Component;
class RenderTexture;

// The optional hooks a component type overrides, so the services that call them can leave
// everything else out (a headless frame tests visibility only where somebody listens).
struct ComponentHooks {
  bool visibility = false;   // OnBecameVisible or OnBecameInvisible
  bool renderImage = false;  // OnRenderImage: the type is an image effect

  // Read from the declarations: a hook still declared by Component is not overridden. A
  // redeclaration we cannot name from here (private or protected) counts as an override.
  template <class T>
  static constexpr ComponentHooks Of() {
    ComponentHooks h;
    if constexpr (requires { &T::OnBecameVisible; &T::OnBecameInvisible; })
      h.visibility = !std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
                     !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
    else
      h.visibility = true;
    if constexpr (requires { &T::OnRenderImage; })
      h.renderImage =
          !std::is_same_v<decltype(&T::OnRenderImage), void (Component::*)(RenderTexture*, RenderTexture*)>;
    else
      h.renderImage = true;
    return h;
  }
};

struct ComponentType {
  ComponentType(std::string n, std::type_index t, Component* (*c)(), ComponentHooks h = {})
      : name(std::move(n)), type(t), create(c), hooks(h) {}
  std::string name;
  std::type_index type;
  Component* (*create)() = nullptr;  // nullptr for types that cannot be made from scene data
  ComponentHooks hooks;

  // Published methods and routines of the type (collected on first use).
  const MethodFn* FindMethod(std::string_view method) const;
  const RoutineFn* FindRoutine(std::string_view routine) const;

 private:
  friend class ComponentRegistry;
  void CollectMethods() const;
  mutable bool methodsCollected = false;
  mutable std::unordered_map<std::string, MethodFn> methods;
  mutable std::unordered_map<std::string, RoutineFn> routines;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  // Adds T under `name` (its class name) for scene files. Called from the explicit type lists
  // (platform/engine_types.cpp, game/game_types.cpp); registering a type again is harmless.
  template <class T>
  bool Register(const char* name) {
    return Add(name, typeid(T), [] { return static_cast<Component*>(new T()); }, ComponentHooks::Of<T>());
  }
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  // The entry of T, registering it under its C++ name if nobody did (components made only in code).
  template <class T>
  const ComponentType& TypeOf() {
    if (const ComponentType* t = Find(typeid(T))) return *t;
    Add(field_detail::DemangledName(typeid(T)), typeid(T), MakeOrNull<T>(), ComponentHooks::Of<T>());
    return *Find(typeid(T));
  }
  std::vector<std::string> Names() const;

 private:
  template <class T>
  static Component* (*MakeOrNull())() {
    if constexpr (std::is_default_constructible_v<T>) return [] { return static_cast<Component*>(new T()); };
    else return nullptr;
  }
  bool Add(std::string name, std::type_index type, Component* (*create)(), ComponentHooks hooks);
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};
