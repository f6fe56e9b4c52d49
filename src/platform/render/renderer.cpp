/*
 * Keeps a renderer's visibility answer and tells the object's components when it changes. visible_
 * holds the answer and visibleKnown_ says whether it is current; when a frame skipped the
 * renderer, ResolveVisibility works it out from that frame's cameras, without callbacks.
 */
#include "platform/render/renderer.h"

#include "platform/core/component_registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/render/render_service.h"
#include "platform/render/render_world.h"

void Renderer::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<RenderWorld>().Add(this);
  // Invisible until a frame has seen it, rather than judged by cameras that ran before it joined.
  visibleKnown_ = true;
}

void Renderer::OnDisable() {
  if (Scene* s = gameObject->GetScene())
    if (RenderWorld* w = s->FindSystem<RenderWorld>()) w->Remove(this);
  // A listener that joined since the last frame must still hear that a seen renderer went away.
  if (!visibleKnown_ && HasVisibilityListener()) ResolveVisibility();
  // Marked as known first, so a callback that asks IsVisible gets false instead of a new frustum
  // test.
  visibleKnown_ = true;
  SetVisible(false);
}

bool Renderer::IsVisible() const {
  ResolveVisibility();
  return visible_;
}

void Renderer::ResolveVisibility() const {
  if (visibleKnown_) return;
  visibleKnown_ = true;
  RenderService* service = RenderService::Current();
  visible_ = service && service->InViewLastFrame(*this);
}

bool Renderer::HasVisibilityListener() const {
  const auto& components = gameObject->Components();
  // The last id catches a component removed and another appended, which leaves the size equal.
  const std::uint64_t last = components.empty() ? 0 : components.back()->InstanceId();
  if (components.size() != listenersFor_ || last != listenersLast_) {
    listenersFor_ = components.size();
    listenersLast_ = last;
    listens_ = false;
    for (const auto& c : components) listens_ = listens_ || c->Type().hooks.visibility;
  }
  return listens_;
}

void Renderer::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Stored before the callbacks, so they read the new answer.
  visible_ = visible;
  if (!HasVisibilityListener()) return;
  // Callbacks may add or remove components: walk a snapshot through handles.
  std::vector<Ref<Component>> targets;
  for (const auto& c : gameObject->Components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c) continue;
    // Caught per component, so one that throws does not keep the rest from hearing.
    try {
      if (visible) c->OnBecameVisible();
      else c->OnBecameInvisible();
    } catch (const std::exception& e) {
      Log::Error(c->DebugName() + ": " + (visible ? "OnBecameVisible" : "OnBecameInvisible") + " threw: " + e.what());
    } catch (...) {
      Log::Error(c->DebugName() + ": visibility callback threw");
    }
  }
}
