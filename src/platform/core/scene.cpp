/*
 * Drives the life of a scene's objects from adoption to teardown. AdoptTree links a tree in and
 * sets its active flags, Activate runs OnCreate and OnEnable, and RunPendingStarts runs the queued
 * OnStart hooks, after which ForEachLive visits those components. RequestDestroy only queues;
 * ProcessDestroys frees later, so a hook can ask for destruction while a walk still holds the
 * object. Hooks can re-enter this code, so state flags are set before a hook is called, and lists
 * are copied, swapped or marked instead of being erased mid-walk. Routines and timed calls run
 * against the engine's clocks.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/hook_guard.h"
#include "platform/core/scene_loader.h"
#include "platform/core/template_store.h"
#include "platform/log/log.h"

namespace {
// Reads 0 without a current engine, the same fallback that Wait::Awaiter uses for its stamps, so
// both sides of a due check agree.
double NowGameTime() {
  Engine* e = Engine::Current();
  return e ? e->gameTime : 0.0;
}
double NowRealTime() {
  Engine* e = Engine::Current();
  return e ? e->realTime : 0.0;
}
std::int64_t NowFrame() {
  Engine* e = Engine::Current();
  return e ? e->frameCount : 0;
}

// Depth-first, children in order; the visitor may change the hierarchy, so children are taken
// as they are when their parent is visited.
template <class Fn>
void VisitSubtree(SceneObject& root, Fn&& fn) {
  fn(root);
  std::vector<Transform*> kids = root.transform.Children();
  for (Transform* k : kids) {
    // Skips a child that an earlier visit moved to another parent. The visitor must not free
    // objects, because the copied pointers would then dangle.
    if (k->Parent() == &root.transform) VisitSubtree(*k->Owner(), fn);
  }
}
}  // namespace

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), templates_(std::make_unique<TemplateStore>(this)) {}

Scene::~Scene() { TearDown(); }

void Scene::CallHook(Component& c, void (Component::*hook)(), const char* hookName) {
  RunGuarded(c, hookName, [&] { (c.*hook)(); });
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  ObjectTree tree;
  tree.objects.push_back(std::make_unique<SceneObject>(std::move(name)));
  return AdoptTree(std::move(tree), parent);
}

SceneObject* Scene::AdoptCopy(ObjectTree tree, Transform* parent) {
  SceneObject* root = AdoptTree(std::move(tree), parent);
  if (root && root->ActiveInHierarchy()) Activate(*root);
  return root;
}

// Expects the root first and the other objects already linked beneath it, since only the root is
// attached here. The active flags are worked out from the top down.
SceneObject* Scene::AdoptTree(ObjectTree tree, Transform* parent) {
  if (tree.objects.empty()) return nullptr;
  SceneObject* raw = tree.objects.front().get();
  for (auto& o : tree.objects) {
    o->scene_ = this;
    // The slot is the object's index in objects_, which lets DestroyObjectNow remove it without a
    // search. It has to be updated whenever an object moves within the vector.
    o->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(o));
  }
  if (parent) parent->AttachChild(&raw->transform, -1);
  else roots_.push_back(&raw->transform);
  raw->transform.Changed();
  bool parentActive = parent ? parent->Owner()->ActiveInHierarchy() : true;
  std::vector<SceneObject*> all;
  VisitSubtree(*raw, [&](SceneObject& o) { all.push_back(&o); });
  for (SceneObject* o : all) {
    // Parents come before children in `all`, so the parent's flag is already final when a child
    // reads it. Under an inactive parent the whole tree becomes inactive, whatever each
    // activeSelf_ says.
    o->activeInHierarchy_ = o->activeSelf_ && (o == raw ? parentActive : o->transform.Parent()->Owner()->activeInHierarchy_);
  }
  return raw;
}

void Scene::RemoveRoot(Transform* t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end()); }

void Scene::ActivateAll() {
  // Works on a copy because creation hooks may add or remove roots.
  std::vector<Transform*> roots = roots_;
  for (Transform* r : roots) {
    SceneObject* o = r->Owner();
    if (o->ActiveInHierarchy()) Activate(*o);
  }
}

void Scene::CreateComponent(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  CallHook(c, &Component::OnCreate, "OnCreate");
  // Checked again after OnCreate, because that hook may have disabled the component, deactivated
  // its object or already caused it to be enabled.
  if (c.enabled_ && c.gameObject->activeInHierarchy_ && !c.enabledCalled_ && !c.destroyed_) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  c.liveIndex_ = static_cast<int>(live_.size());
  // The component is in the list before its OnStart has run, but ForEachLive passes over it until
  // started_ is set. ForEachLive also fixes its length up front, so a component added during a
  // pass waits for the next one.
  live_.push_back(&c);
  if (!c.started_) QueueStart(c);
  CallHook(c, &Component::OnEnable, "OnEnable");
}

void Scene::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  if (c.liveIndex_ >= 0) {
    // Leaves a hole instead of erasing, as a ForEachLive pass may be under way and erasing would
    // shift entries beneath its index. CompactLive closes the holes later.
    live_[c.liveIndex_] = nullptr;
    ++liveHoles_;
    c.liveIndex_ = -1;
  }
  CallHook(c, &Component::OnDisable, "OnDisable");
}

void Scene::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  // Held as a Ref so that a component destroyed before its start reads as null in
  // RunPendingStarts.
  pendingStart_.push_back(Ref<Component>(&c));
}

void Scene::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> batch;
  // Swapping the list out lets OnStart hooks queue further starts without disturbing this loop;
  // those run on the next call.
  batch.swap(pendingStart_);
  for (Ref<Component>& r : batch) {
    Component* c = r.Get();
    if (!c) continue;
    // Cleared before the checks, so a component that was disabled before it could start is queued
    // again by its next EnableComponent.
    c->startQueued_ = false;
    if (c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
    c->started_ = true;
    CallHook(*c, &Component::OnStart, "OnStart");
  }
}

void Scene::Activate(SceneObject& root) {
  VisitSubtree(root, [&](SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    // Components added by a hook during this walk are created by Attach itself.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      // A hook of an earlier component may have deactivated this object, in which case the
      // remaining components get no creation or enable hook now. A later Activate picks them up.
      if (!o.activeInHierarchy_) break;
      if (!c->created_) CreateComponent(*c);
      else if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_) EnableComponent(*c);
    }
  });
}

void Scene::Deactivate(SceneObject& root) {
  VisitSubtree(root, [&](SceneObject& o) {
    // An OnDisable hook earlier in the walk may have reactivated this object, so its current flag
    // decides.
    if (o.activeInHierarchy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (c->enabledCalled_) DisableComponent(*c);
    }
    // Routines die with their object's deactivation (after OnDisable, so one started there dies too).
    for (std::size_t i = 0; i < o.components_.size(); ++i) StopRoutinesOf(*o.components_[i]);
  });
}

void Scene::UpdateActiveInHierarchy(SceneObject& obj, bool parentActive) {
  bool now = parentActive && obj.activeSelf_;
  // With this object's effective state unchanged, nothing below it can change either. For example,
  // switching activeSelf_ on under an inactive parent ends here without any hook.
  if (now == obj.activeInHierarchy_) return;
  // Flags first, for the whole subtree; then hooks.
  std::vector<SceneObject*> changed;
  VisitSubtree(obj, [&](SceneObject& o) {
    bool pa = (&o == &obj) ? parentActive : o.transform.Parent()->Owner()->activeInHierarchy_;
    bool a = pa && o.activeSelf_;
    if (a != o.activeInHierarchy_) {
      o.activeInHierarchy_ = a;
      changed.push_back(&o);
    }
  });
  // While the scene is being built or torn down only the flags change, and no enable or disable
  // hooks run from here.
  if (building_ || tearingDown_) return;
  if (now) Activate(obj);
  else Deactivate(obj);
}

// ---- destruction ----

void Scene::RequestDestroy(Object* target, float delay) {
  if (!target) return;
  // An immediate request gets -1, which lies before any game time from 0 up, so the next pass
  // takes it. A delay of 2 requested at game time 10 is due at 12.
  double due = delay > 0 ? NowGameTime() + delay : -1.0;
  if (delay <= 0) {
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
      // Only immediate requests mark their targets now. A delayed target is marked when its
      // destruction is carried out.
      VisitSubtree(*o, [](SceneObject& x) { x.destroying_ = true; });
    } else if (auto* c = dynamic_cast<Component*>(target)) {
      c->destroying_ = true;
    }
  }
  destroys_.push_back({Ref<Object>(target), due});
}

void Scene::ProcessDestroys(bool all) {
  // A nested call can return at once, since the outer loop takes up anything queued meanwhile.
  if (inDestroyPass_) return;
  inDestroyPass_ = true;
  double now = NowGameTime();
  // Destroy hooks may ask for more destruction: keep going until nothing due is left.
  for (int guard = 0; guard < 64; ++guard) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (PendingDestroy& d : destroys_) {
      if (all || d.due <= now) due.push_back(d);
      else later.push_back(d);
    }
    destroys_.swap(later);
    if (due.empty()) break;
    for (PendingDestroy& d : due) {
      Object* t = d.target.Get();
      // The target may already be gone, for instance when it was requested twice or when its
      // parent was destroyed earlier in this batch.
      if (!t) continue;
      if (auto* o = dynamic_cast<SceneObject*>(t)) DestroyObjectNow(*o);
      else if (auto* c = dynamic_cast<Component*>(t)) DestroyComponentNow(*c);
    }
  }
  inDestroyPass_ = false;
}

// The order matters: OnDisable comes first, then routines and calls are stopped, including those
// that OnDisable started, and then OnDestroy runs. A component that was never created gets no
// OnDestroy. The reference is dead once the owner's list has erased it.
void Scene::DestroyComponentNow(Component& c) {
  c.destroying_ = true;
  if (c.enabledCalled_) DisableComponent(c);
  StopRoutinesOf(c);
  Cancel(c, "", true);
  if (c.created_ && !c.destroyed_) {
    // Set before the hook, so StartRoutine refuses a routine started from OnDestroy.
    c.destroyed_ = true;
    CallHook(c, &Component::OnDestroy, "OnDestroy");
  }
  c.destroyed_ = true;
  SceneObject* o = c.gameObject;
  auto it = std::find_if(o->components_.begin(), o->components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != o->components_.end()) o->components_.erase(it);  // deletes it
}

void Scene::DestroyObjectNow(SceneObject& obj) {
  std::vector<SceneObject*> all;
  VisitSubtree(obj, [&](SceneObject& o) {
    o.destroying_ = true;
    all.push_back(&o);
  });
  // The whole tree is disabled before the first OnDestroy runs, so no OnDestroy hook meets a
  // component of this tree that is still enabled from before.
  for (SceneObject* o : all) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      if (c->enabledCalled_) DisableComponent(*c);
    }
  }
  for (SceneObject* o : all) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      StopRoutinesOf(*c);
      Cancel(*c, "", true);
      if (c->created_ && !c->destroyed_) {
        c->destroyed_ = true;
        CallHook(*c, &Component::OnDestroy, "OnDestroy");
      }
      c->destroyed_ = true;
    }
  }
  // Detach the tree, then free it bottom-up.
  if (obj.transform.Parent()) obj.transform.Parent()->DetachChild(&obj.transform);
  else RemoveRoot(&obj.transform);
  // Reverse visiting order puts children before their parents, so each object is freed before the
  // one it hangs from.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    SceneObject* o = *it;
    if (o->transform.Parent()) o->transform.Parent()->DetachChild(&o->transform);
    std::size_t slot = o->sceneSlot_;
    if (slot < objects_.size() && objects_[slot].get() == o) {
      std::unique_ptr<SceneObject> dying = std::move(objects_[slot]);
      // The last object fills the gap. With five objects and slot 1 freed, the object at index 4
      // moves to 1 and its sceneSlot_ becomes 1. The dying object is deleted only after this, so
      // its destructor meets a consistent table.
      if (slot != objects_.size() - 1) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
      }
      objects_.pop_back();
      dying.reset();
    }
  }
}

// Runs once; the flag stays set, so the destructor's call does nothing after an earlier teardown.
// Systems are told first, while the objects still exist, then all OnDisable hooks run before any
// OnDestroy.
void Scene::TearDown() {
  if (tearingDown_) return;
  tearingDown_ = true;
  for (SceneSystem* s : systemOrder_) s->SceneUnloading();
  std::vector<Transform*> roots = roots_;
  for (Transform* r : roots) {
    VisitSubtree(*r->Owner(), [&](SceneObject& o) {
      for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->enabledCalled_) DisableComponent(*c);
      }
    });
  }
  for (Transform* r : roots) {
    VisitSubtree(*r->Owner(), [&](SceneObject& o) {
      for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->created_ && !c->destroyed_) {
          c->destroyed_ = true;
          CallHook(*c, &Component::OnDestroy, "OnDestroy");
        }
      }
    });
  }
  // Coroutine frames go before the objects, because destroying a frame runs the destructors of its
  // locals, which may still refer to components.
  for (auto& e : routines_) {
    if (e->handle) e->handle.destroy();
    e->handle = {};
  }
  routines_.clear();
  calls_.clear();
  destroys_.clear();
  pendingStart_.clear();
  live_.clear();
  // Objects go before the systems they may still talk to from their destructors.
  for (auto& o : objects_) {
    // Links are cut on all objects first, so none holds a pointer to a freed relative while
    // objects_ is emptied.
    o->transform.children_.clear();
    o->transform.parent_ = nullptr;
  }
  objects_.clear();
  roots_.clear();
  templates_->Clear();
  systemOrder_.clear();
  systems_.clear();
}

// ---- per-frame passes ----

void Scene::CompactLive() {
  // Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's liveIndex_
  // goes from 2 to 1. Must not run during a ForEachLive pass, which walks by index.
  if (liveHoles_ == 0) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < live_.size(); ++r) {
    if (Component* c = live_[r]) {
      c->liveIndex_ = static_cast<int>(w);
      live_[w++] = c;
    }
  }
  live_.resize(w);
  liveHoles_ = 0;
}

// ---- routines ----

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine, std::string name) {
  // On refusal `routine` still owns the coroutine and destroys it on return. Since it starts
  // suspended, none of its body has run.
  if (!owner.gameObject->ActiveInHierarchy() || owner.destroyed_) {
    Log::Error("Coroutine couldn't be started because the game object '" + owner.gameObject->Name() +
               "' is inactive!");
    return {};
  }
  if (!routine.Valid()) return {};
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->handle = routine.Release();
  e->owner = Ref<Component>(&owner);
  e->ownerPtr = &owner;
  e->name = std::move(name);
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  RoutineHandle h{ref.id};
  ++routineDepth_;
  // Runs the body up to its first wait before returning, so a short routine may already be
  // finished when the caller gets the handle. The raised depth keeps a nested ResumeRoutines from
  // erasing entries meanwhile.
  Resume(ref);
  --routineDepth_;
  return h;
}

void Scene::Resume(RoutineEntry& e) {
  if (e.dead || !e.handle || e.running) return;
  e.running = true;
  // The body may start other routines and grow routines_; `e` stays valid because each entry is
  // allocated separately.
  e.handle.resume();
  e.running = false;
  // Also true after an exception: the promise stores it and the coroutine goes on to its final
  // suspension.
  if (e.handle.done()) {
    if (e.handle.promise().error) {
      try {
        std::rethrow_exception(e.handle.promise().error);
      } catch (const std::exception& ex) {
        Log::Error("Exception in routine '" + e.name + "' of " + e.ownerPtr->DebugName() + ": " + ex.what());
      } catch (...) {
        Log::Error("Unknown exception in routine '" + e.name + "' of " + e.ownerPtr->DebugName());
      }
    }
    KillRoutine(e);
  } else if (e.dead) {
    // Completes a stop that was requested while the body was running.
    KillRoutine(e);
  }
}

void Scene::KillRoutine(RoutineEntry& e) {
  e.dead = true;
  // Destroying a coroutine that is not suspended is undefined, so it is only marked here and
  // Resume frees it.
  if (e.running) return;  // freed when it next suspends
  if (e.handle) {
    Routine::Handle h = e.handle;
    // Cleared before destroy() so that a destructor in the frame that stops routines cannot
    // destroy the same one twice.
    e.handle = {};
    h.destroy();
  }
}

void Scene::StopRoutine(Component& owner, RoutineHandle h) {
  for (auto& e : routines_) {
    // The owner must match too, so a component cannot stop another's routine. Ids start at 1, so
    // an empty handle matches nothing.
    if (e->id == h.id && e->ownerPtr == &owner && !e->dead) KillRoutine(*e);
  }
}

void Scene::StopRoutinesNamed(Component& owner, std::string_view name) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.ownerPtr == &owner && !e.dead && e.name == name) KillRoutine(e);
  }
}

// Entries are marked dead but stay in routines_, so a pass that is walking the list keeps its
// indexes. ResumeRoutines removes them.
void Scene::StopRoutinesOf(Component& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.ownerPtr == &owner && !e.dead) KillRoutine(e);
  }
}

void Scene::ResumeRoutines(WaitKind kind) {
  ++routineDepth_;
  std::int64_t frame = NowFrame();
  double now = NowGameTime();
  double realNow = NowRealTime();
  // The length is fixed at the start, so routines started during this pass are not resumed in it.
  for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead || e.running || !e.handle) continue;
    const Routine::promise_type& p = e.handle.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::PhysicsStep: due = kind == WaitKind::PhysicsStep && physicsSteps_ > p.suspendStep; break;
      case WaitKind::NextFrame: due = kind != WaitKind::PhysicsStep && frame > p.suspendFrame; break;
      case WaitKind::Seconds:
        // A wait of 0.5 begun at game time 5.0 wakes at 5.5: a frame at 5.4 passes it over and one
        // at 5.52 resumes it. The frame check keeps a wait of 0 from resuming in the frame it
        // began.
        due = kind != WaitKind::PhysicsStep && frame > p.suspendFrame && now >= p.wakeTime;
        break;
      case WaitKind::RealSeconds:
        due = kind != WaitKind::PhysicsStep && frame > p.suspendFrame && realNow >= p.wakeTime;
        break;
      case WaitKind::None: due = kind != WaitKind::PhysicsStep && frame > p.suspendFrame; break;
    }
    if (due) Resume(e);
  }
  --routineDepth_;
  // Only the outermost pass erases, as an outer loop still relies on its indexes and references.
  if (routineDepth_ == 0) {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineEntry>& e) { return e->dead && !e->running; }),
                    routines_.end());
  }
}

// ---- scheduled calls ----

void Scene::Schedule(Component& owner, std::string method, float delay, float repeat) {
  if (!owner.Type().FindMethod(method)) {
    Log::Error("Trying to Invoke method: " + owner.TypeName() + "." + method + " couldn't be called.");
    return;
  }
  // A negative delay counts as 0. The call is never made from here, but by a later RunDueCalls.
  calls_.push_back({nextCallId_++, Ref<Component>(&owner), std::move(method), NowGameTime() + std::max(delay, 0.0f),
                    repeat});
}

void Scene::Cancel(Component& owner, std::string_view method, bool all) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [&](const ScheduledCall& c) {
                                Component* o = c.owner.Get();
                                // Also clears out calls whose owner no longer exists, if the name
                                // matches or `all` is set. With `all` the name is not compared.
                                return (o == &owner || !o) && (all || c.method == method);
                              }),
               calls_.end());
}

bool Scene::IsScheduled(const Component& owner, std::string_view method, bool any) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const ScheduledCall& c) {
    return c.owner.Get() == &owner && (any || c.method == method);
  });
}

void Scene::RunDueCalls() {
  if (calls_.empty()) return;
  double now = NowGameTime();
  std::vector<std::uint64_t> due;
  std::vector<std::pair<double, std::uint64_t>> order;
  for (const ScheduledCall& c : calls_) {
    // Only ids are collected, because the methods called below may schedule or cancel and so move
    // the entries of calls_. Calls with equal due times run in the order they were scheduled.
    if (c.due <= now + 1e-9) order.push_back({c.due, c.id});
  }
  std::sort(order.begin(), order.end());
  for (auto& [when, id] : order) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const ScheduledCall& c) { return c.id == id; });
    if (it == calls_.end()) continue;  // cancelled by an earlier call
    Component* owner = it->owner.Get();
    // Copied, since the entry may be erased on the next lines.
    std::string method = it->method;
    // Counts on from the due time, not from now, so repeats do not drift: due at 2.0 with repeat
    // 0.5 and run at 2.03, the next is due at 2.5.
    if (it->repeat > 0) it->due += it->repeat;
    else calls_.erase(it);
    if (!owner || owner->destroyed_) continue;
    if (const MethodFn* fn = owner->Type().FindMethod(method)) {
      RunGuarded(*owner, method.c_str(), [&] { (*fn)(*owner, Value{}); });
    }
  }
}

// ---- lookups ----

void Scene::ForEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
  std::vector<SceneObject*> stack;
  // Pushed in reverse so that the first one is popped first. With roots A and B, where A has
  // children C and D, the order is A, C, D, B.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back((*it)->Owner());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object leaves out its whole subtree, as its children are never pushed.
    if (!includeInactive && !o->activeInHierarchy_) continue;
    fn(*o);
    const auto& kids = o->transform.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->Owner());
  }
}

SceneObject* Scene::FindPath(std::string_view path, bool includeInactive) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* r : roots_) {
    SceneObject* o = r->Owner();
    if (o->Name() != first || (!includeInactive && !o->activeInHierarchy_)) continue;
    if (slash == std::string_view::npos) return o;
    // For "A/B/C" the root A is asked for "B/C". If that fails, the next root named A is tried.
    Transform* t = r->Find(path.substr(slash + 1));
    if (t && (includeInactive || t->Owner()->activeInHierarchy_)) return t->Owner();
  }
  return nullptr;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath, false);
  SceneObject* found = nullptr;
  // Depth-first search for the first active object of that name.
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back((*it)->Owner());
  // Walks by itself because ForEachObject cannot stop early once a match is found.
  while (!stack.empty() && !found) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_) continue;
    if (o->Name() == nameOrPath) found = o;
    const auto& kids = o->transform.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->Owner());
  }
  return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        // The walk goes on to the end, so the check on `found` is what keeps the first match.
        if (!found && o.CompareTag(tag)) found = &o;
      },
      false);
  return found;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachObject(
      [&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
      },
      false);
  return out;
}

SceneObject* Scene::LoadTemplate(std::string_view path) { return templates_->Get(path); }
