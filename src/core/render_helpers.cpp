/*
 * Shortcuts from a scene object to its particles and its mesh material. A null object or an absent
 * component makes each call do nothing and, where it returns a value, give false or null.
 */
#include "core/render_helpers.h"

#include "platform/core/scene_object.h"
#include "platform/particles/particle_system.h"
#include "platform/render/mesh_renderer.h"

namespace RenderHelpers {

bool PlayParticles(SceneObject* obj) {
  if (!obj) return false;
  // Just the one system this search returns is played, even if the object holds several.
  ParticleSystem* ps = obj->GetComponentInChildren<ParticleSystem>();
  if (!ps) return false;
  ps->Play();
  return true;
}

std::shared_ptr<Material> SharedMaterial(const SceneObject* obj) {
  MeshRenderer* mr = obj ? obj->GetComponent<MeshRenderer>() : nullptr;
  return mr ? mr->SharedMaterial() : nullptr;
}

void SetSharedMaterial(const SceneObject* obj, std::shared_ptr<Material> material) {
  // Only the renderer is checked; a null material is passed on to it.
  if (MeshRenderer* mr = obj ? obj->GetComponent<MeshRenderer>() : nullptr) mr->SetSharedMaterial(std::move(material));
}

}  // namespace RenderHelpers
