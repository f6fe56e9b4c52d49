#pragma once
// A loaded scene: its objects, the per-frame lists, routines, scheduled calls, pending
// destruction, its templates and its systems (physics world and the like).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/scene_system.h"

class Engine;
class TemplateStore;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }

  // A new empty object at the root (active, no hooks yet: add components, then they are created).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<Transform*>& Roots() const { return roots_; }
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

  // Hierarchy-ordered visits (depth first, children in order).
  void ForEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const;
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // The scene's copy of a template file (loaded on first use); nullptr with an error if missing.
  SceneObject* LoadTemplate(std::string_view path);
  TemplateStore& Templates() { return *templates_; }

  // The scene's system of type T, made on first use.
  template <class T> T& System();
  template <class T> T* FindSystem() const;
  const std::vector<SceneSystem*>& Systems() const { return systemOrder_; }

  std::int64_t PhysicsStepCount() const { return physicsSteps_; }
  bool IsBuilding() const { return building_; }

 private:
  // Engine internals: only the core's own classes reach them (tests through SceneTestAccess).
  friend class Engine;
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class SceneLoader;
  friend class TemplateCopier;
  friend class SceneTestAccess;
  friend SceneObject* Instantiate(const SceneObject*, const Vector3&, const Quaternion&, Transform*);
  friend SceneObject* Instantiate(const SceneObject*, Transform*);
  friend void Destroy(SceneObject*, float);
  friend void Destroy(Component*, float);

  struct RoutineEntry {
    std::uint64_t id;
    Routine::Handle handle;
    Ref<Component> owner;
    Component* ownerPtr;
    std::string name;
    bool running = false;
    bool dead = false;
  };
  struct ScheduledCall {
    std::uint64_t id;
    Ref<Component> owner;
    std::string method;
    double due;
    float repeat;  // <= 0: once
  };
  struct PendingDestroy {
    Ref<Object> target;
    double due;
  };

  // Lifecycle plumbing.
  // Takes over a tree (root first) built outside the scene; no hooks run.
  SceneObject* AdoptTree(ObjectTree tree, Transform* parent);
  // Takes over a copy and runs its creation hooks when it is active.
  SceneObject* AdoptCopy(ObjectTree tree, Transform* parent);
  void Activate(SceneObject& root);     // run OnCreate/OnEnable over an active subtree
  void Deactivate(SceneObject& root);   // OnDisable over a subtree that just went inactive
  void CreateComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void RunPendingStarts();
  void UpdateActiveInHierarchy(SceneObject& obj, bool parentActive);
  void RequestDestroy(Object* target, float delay);
  void ProcessDestroys(bool all);
  void DestroyObjectNow(SceneObject& obj);
  void DestroyComponentNow(Component& c);
  void TearDown();

  // Per-frame passes.
  template <class Fn>
  void ForEachLive(Fn&& fn) {
    for (std::size_t i = 0, n = live_.size(); i < n; ++i) {
      Component* c = live_[i];
      if (c && c->started_) fn(*c);
    }
  }
  void CompactLive();
  void ActivateAll();
  void CallHook(Component& c, void (Component::*hook)(), const char* hookName);

  // Routines and scheduled calls.
  RoutineHandle StartRoutine(Component& owner, Routine routine, std::string name);
  void StopRoutine(Component& owner, RoutineHandle h);
  void StopRoutinesNamed(Component& owner, std::string_view name);
  void StopRoutinesOf(Component& owner);
  void Resume(RoutineEntry& e);
  void ResumeRoutines(WaitKind kind);
  void KillRoutine(RoutineEntry& e);
  void Schedule(Component& owner, std::string method, float delay, float repeat);
  void Cancel(Component& owner, std::string_view method, bool all);
  bool IsScheduled(const Component& owner, std::string_view method, bool any) const;
  void RunDueCalls();

  void RemoveRoot(Transform* t);
  SceneObject* FindPath(std::string_view path, bool includeInactive) const;

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> live_;  // created, enabled components of active objects (null = removed)
  std::size_t liveHoles_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<ScheduledCall> calls_;
  std::uint64_t nextCallId_ = 1;
  std::vector<PendingDestroy> destroys_;
  std::unique_ptr<TemplateStore> templates_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  std::int64_t physicsSteps_ = 0;
  bool tearingDown_ = false;
  bool building_ = false;  // objects are being made from a file: no hooks yet
  int routineDepth_ = 0;    // nesting of routine passes, compaction waits for the outermost
  bool inDestroyPass_ = false;
};

template <class T>
T& Scene::System() {
  auto it = systems_.find(typeid(T));
  if (it != systems_.end()) return static_cast<T&>(*it->second);
  auto sys = std::make_unique<T>(*this);
  T& ref = *sys;
  systems_.emplace(typeid(T), std::move(sys));
  systemOrder_.push_back(&ref);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](SceneSystem* a, SceneSystem* b) { return a->Order() < b->Order(); });
  return ref;
}

template <class T>
T* Scene::FindSystem() const {
  auto it = systems_.find(typeid(T));
  return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        if (!found) found = o.GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.Components()) {
          if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
      },
      includeInactive);
  return out;
}

Scene* ActiveScene();

template <class T>
T* FindObjectOfType(bool includeInactive) {
  Scene* s = ActiveScene();
  return s ? s->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  Scene* s = ActiveScene();
  return s ? s->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
