#include "platform/render/renderer.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/render/render_world.h"

void Renderer::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<RenderWorld>().Add(this);
}

void Renderer::OnDisable() {
  if (Scene* s = gameObject->GetScene())
    if (RenderWorld* w = s->FindSystem<RenderWorld>()) w->Remove(this);
  SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Callbacks may add or remove components: walk a snapshot through handles.
  std::vector<Ref<Component>> targets;
  for (const auto& c : gameObject->Components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c) continue;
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
