/*
 * Enabling the component only sets a flag, and the copy is made in a later update. The first
 * update that finds the renderer switched on, or finds no renderer at all, clears the flag and
 * calls Play. Disabling clears the flag too, so an effect still waiting is dropped.
 */
#include "skills/arrival_effect.h"

#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

void ArrivalEffect::Describe(Fields& f) {
  f.Field("Effect", Effect);
  f.Field("Lifetime", Lifetime);
}

void ArrivalEffect::OnEnable() { pending_ = true; }

void ArrivalEffect::OnUpdate() {
  if (!pending_) return;
  // Looked at after the first frame's start-up, which may hide the renderer.
  const MeshRenderer* renderer = GetComponent<MeshRenderer>();
  // The flag stays set on this path, so a hidden object is looked at again every frame until it
  // shows.
  if (renderer && !renderer->Enabled()) return;
  pending_ = false;
  Play();
}

void ArrivalEffect::OnDisable() {
  pending_ = false;
  if (SceneObject* c = copy_.Get()) Destroy(c);
  copy_.Reset();
}

void ArrivalEffect::Play() {
  if (!Effect) return;
  SceneObject* c = Instantiate(Effect.Get(), transform);
  copy_ = c;
  Destroy(c, Lifetime);
  const MeshRenderer* renderer = GetComponent<MeshRenderer>();
  const std::shared_ptr<Material> material = renderer ? renderer->SharedMaterial() : nullptr;
  if (!material) return;
  // The effect takes the colour of the state the body has just taken.
  const Color tint = material->MainColor();
  for (ParticleSystem* ps : c->GetComponentsInChildren<ParticleSystem>(true)) {
    // Only red, green and blue are replaced; the template's own alpha is kept, so see-through
    // effects stay see-through.
    ps->startColor = Color(tint.r, tint.g, tint.b, ps->startColor.a);
  }
  for (MeshRenderer* r : c->GetComponentsInChildren<MeshRenderer>(true)) {
    if (std::shared_ptr<Material> own = r->GetMaterial()) {
      own->SetMainColor(Color(tint.r, tint.g, tint.b, own->MainColor().a));
    }
  }
}
