/*
 * Keeps one entry per component type, reachable by C++ type and by name. byName_ owns the entries
 * and byType_ holds plain pointers to them, so both maps must be filled together. An entry learns
 * its published methods and routines lazily: the first lookup creates a temporary component, has
 * it describe itself to a collector, and caches the result.
 */
#include "platform/core/component_registry.h"

#include <algorithm>
#include <memory>

#include "platform/core/component.h"
#include "platform/log/log.h"

namespace {
// Collects a type's published methods and routines from one throw-away instance.
class MethodCollector final : public Fields {
 public:
  MethodCollector(std::unordered_map<std::string, MethodFn>& m, std::unordered_map<std::string, RoutineFn>& r)
      : methods_(m), routines_(r) {}
  bool WantsMethods() const override { return true; }
  void Add(const char*, void*, const FieldOps*) override {}
  // emplace keeps the first function when a name is published twice.
  void AddMethod(const char* name, MethodFn fn) override { methods_.emplace(name, std::move(fn)); }
  void AddRoutine(const char* name, RoutineFn fn) override { routines_.emplace(name, std::move(fn)); }

 private:
  std::unordered_map<std::string, MethodFn>& methods_;
  std::unordered_map<std::string, RoutineFn>& routines_;
};
}  // namespace

void ComponentType::CollectMethods() const {
  if (methodsCollected) return;
  // Set before the factory check, so a type that cannot be created is also settled after one
  // attempt and its lookups return null.
  methodsCollected = true;
  if (!create) return;
  std::unique_ptr<Component> probe(create());
  MethodCollector collector(methods, routines);
  probe->Describe(collector);
}

const MethodFn* ComponentType::FindMethod(std::string_view method) const {
  CollectMethods();
  auto it = methods.find(std::string(method));
  return it == methods.end() ? nullptr : &it->second;
}

const RoutineFn* ComponentType::FindRoutine(std::string_view routine) const {
  CollectMethods();
  auto it = routines.find(std::string(routine));
  return it == routines.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::Add(std::string name, std::type_index type, Component* (*create)(), ComponentHooks hooks) {
  // The type is checked before the name, so registering it again under another name also succeeds
  // but keeps the first name.
  if (byType_.count(type)) return true;
  if (byName_.count(name)) {
    Log::Error("ComponentRegistry: two component types named '" + name + "'");
    return false;
  }
  // The name is copied here because it is moved into the map key below.
  auto entry = std::make_unique<ComponentType>(name, type, create, hooks);
  byType_.emplace(type, entry.get());
  byName_.emplace(std::move(name), std::move(entry));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [n, t] : byName_) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}
