/*
 * On contact with a Player, spawns the effect at the tagged player, starts its particles and
 * schedules its removal.
 */
#include "core/cross_end_line.h"

#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"

void CrossEndLine::Describe(Fields& f) { f.Field("EndLinePS", EndLinePS); }

void CrossEndLine::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  SceneObject* player = SceneObject::FindWithTag("Player");
  if (!player || !EndLinePS) return;
  SceneObject* effect = Instantiate(EndLinePS.Get(), player->transform.Position(), Quaternion::Identity());
  if (!effect) return;
  if (auto* ps = effect->GetComponentInChildren<ParticleSystem>()) ps->Play();
  // The delayed removal keeps repeated crossings from piling up effect copies.
  Destroy(effect, 4);
  Log::Info("Playing Endline particle effect");
}
