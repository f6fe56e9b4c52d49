/*
 * Connects a component to its scene: enabling, routines and timed calls are checked here, then
 * passed to the Scene reached through gameObject. Routines and methods are found by name in type_,
 * the component's type record, and run through RunGuarded. Without a scene, starting a routine or
 * scheduling a call logs an error, while stopping, cancelling and asking do nothing or answer
 * false.
 */
#include "platform/core/component.h"

#include "platform/core/component_registry.h"
#include "platform/core/hook_guard.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the checks below, so a change made while the scene is building or the object is
  // inactive is kept even though the scene is not told.
  enabled_ = on;
  Scene* scene = gameObject ? gameObject->GetScene() : nullptr;
  if (!scene || !created_ || destroyed_ || scene->building_ || scene->tearingDown_) return;
  if (!gameObject->ActiveInHierarchy()) return;
  if (on) scene->EnableComponent(*this);
  else scene->DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject && gameObject->ActiveInHierarchy(); }

const std::string& Component::TypeName() const { return type_->name; }

std::string Component::DebugName() const {
  // Copes with a missing gameObject by printing "?", which SceneOf relies on when it reports a
  // component without one.
  return (gameObject ? gameObject->Path() : std::string("?")) + " (" + TypeName() + ")";
}

namespace {
Scene* SceneOf(const Component& c, const char* what) {
  Scene* s = c.gameObject ? c.gameObject->GetScene() : nullptr;
  if (!s) Log::Error(std::string(what) + ": " + c.DebugName() + " is not in a scene");
  return s;
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine) {
  Scene* s = SceneOf(*this, "StartRoutine");
  return s ? s->StartRoutine(*this, std::move(routine), "") : RoutineHandle{};
}

RoutineHandle Component::StartRoutine(std::string_view name, const Value& arg) {
  Scene* s = SceneOf(*this, "StartRoutine");
  if (!s) return {};
  const RoutineFn* fn = type_->FindRoutine(name);
  if (!fn) {
    Log::Error("Coroutine '" + std::string(name) + "' couldn't be started: " + TypeName() + " has no such routine");
    return {};
  }
  // Starting needs an active object; check before the coroutine's body is made.
  if (!gameObject->ActiveInHierarchy()) return s->StartRoutine(*this, Routine{}, std::string(name));
  // Stays empty unless the routine function returns, so the scene's StartRoutine has to accept an
  // empty Routine, as it does for the inactive case above.
  Routine r;
  RunGuarded(*this, "StartRoutine", [&] { r = (*fn)(*this, arg); });
  return s->StartRoutine(*this, std::move(r), std::string(name));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Scene* s = gameObject ? gameObject->GetScene() : nullptr) s->StopRoutine(*this, handle);
}
void Component::StopRoutine(std::string_view name) {
  if (Scene* s = gameObject ? gameObject->GetScene() : nullptr) s->StopRoutinesNamed(*this, name);
}
void Component::StopAllRoutines() {
  if (Scene* s = gameObject ? gameObject->GetScene() : nullptr) s->StopRoutinesOf(*this);
}

void Component::Invoke(std::string_view method, float delay) {
  // A repeat of 0 marks a single call; InvokeRepeating uses the same Schedule with its own
  // interval.
  if (Scene* s = SceneOf(*this, "Invoke")) s->Schedule(*this, std::string(method), delay, 0);
}
void Component::InvokeRepeating(std::string_view method, float delay, float repeat) {
  if (Scene* s = SceneOf(*this, "InvokeRepeating")) s->Schedule(*this, std::string(method), delay, repeat);
}
void Component::CancelInvoke() {
  // The final true selects every scheduled call of this component; the overload taking a name
  // passes false to match that name.
  if (Scene* s = gameObject ? gameObject->GetScene() : nullptr) s->Cancel(*this, "", true);
}
void Component::CancelInvoke(std::string_view method) {
  if (Scene* s = gameObject ? gameObject->GetScene() : nullptr) s->Cancel(*this, method, false);
}
bool Component::IsInvoking() const {
  Scene* s = gameObject ? gameObject->GetScene() : nullptr;
  return s && s->IsScheduled(*this, "", true);
}
bool Component::IsInvoking(std::string_view method) const {
  Scene* s = gameObject ? gameObject->GetScene() : nullptr;
  return s && s->IsScheduled(*this, method, false);
}

bool Component::CallMethod(std::string_view method, const Value& arg) {
  const MethodFn* fn = type_->FindMethod(method);
  // False means the type has no such method. Once one is found the result is true, whatever
  // happens inside the guarded call.
  if (!fn) return false;
  RunGuarded(*this, std::string(method).c_str(), [&] { (*fn)(*this, arg); });
  return true;
}

// Unlike the scene calls above, this and SendMessage use gameObject without a check, so the
// component must already be attached to an object.
bool Component::CompareTag(std::string_view tag) const { return gameObject->CompareTag(tag); }

void Component::SendMessage(std::string_view method, const Value& arg) const { gameObject->SendMessage(method, arg); }
