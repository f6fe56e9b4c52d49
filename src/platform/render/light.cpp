/*
 * Keeps an enabled light registered with its scene's RenderWorld and describes its editable
 * fields.
 */
#include "platform/render/light.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

void Light::Describe(Fields& f) {
  f.Enum("type", type, {"Directional"});
  f.Field("color", color);
  f.Field("intensity", intensity);
  f.Enum("shadows", shadows, {"None", "Hard", "Soft"});
  f.Field("shadowStrength", shadowStrength);
}

void Light::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<RenderWorld>().Add(this);
}

// Looks the RenderWorld up with FindSystem and tests for null, so a scene without one is simply
// skipped.
void Light::OnDisable() {
  if (Scene* s = gameObject->GetScene())
    if (RenderWorld* w = s->FindSystem<RenderWorld>()) w->Remove(this);
}
