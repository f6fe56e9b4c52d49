/*
 * Runs the finish of a level in two parts. A routine started in OnStart waits for the player to
 * come near and then reveals child; it ends after that, or when there is no player. Entry into the
 * trigger declares the win, spawns the crossing effect and halts the follow camera, each step
 * skipped when its object is absent.
 */
#include "core/end_line.h"

#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/player_lookup.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"

void EndLine::Describe(Fields& f) {
  f.Field("player", player);
  f.Field("child", child);
  f.Field("CrossLineEffect", CrossLineEffect);
  f.Routine("ProximityCheck", &EndLine::ProximityCheck);
}

void EndLine::OnStart() {
  player = PlayerLookup::ByAncestry(*transform);
  if (child) child->SetActive(false);
  StartRoutine(ProximityCheck());
}

Routine EndLine::ProximityCheck() {
  while (true) {
    if (!player) {
      Log::Warning("EndLine: no player to measure the distance to");
      co_return;
    }
    // Only z counts: with the line at z 5000, child appears once the player passes z 3000.
    if (transform->Position().z < player->Position().z + 2000) {
      if (child) child->SetActive(true);
      co_return;
    }
    co_await Wait::Seconds(1);
  }
}

void EndLine::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (GameManagrer* gm = Hub::GameManager()) gm->GameWon();
  if (CrossLineEffect) {
    SceneObject* effect = Instantiate(CrossLineEffect.Get(), other.transform->Position(), Quaternion::Identity());
    if (auto* ps = effect ? effect->GetComponentInChildren<ParticleSystem>() : nullptr) ps->Play();
  }
  if (CameraFollow* camera = Hub::FollowCamera()) camera->Cease(Vector3(0, 0, 0.1f));
}
