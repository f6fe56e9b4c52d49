/*
 * Runs a blower in two independent parts: a repeating routine switches the effects by the player's
 * distance along z, and the trigger pushes the entering player's body upward. Start-up reads the
 * difficulty, hides both effects and starts the routine only when a player was found. The push
 * uses the difficulty but not that lookup.
 */
#include "obstacles/air_lifter.h"

#include <cmath>

#include "core/pref_keys.h"
#include "core/player_lookup.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace {
void SetActiveIfAny(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void AirLifter::Describe(Fields& f) {
  f.Field("ActiveDistance", ActiveDistance);
  f.Field("LiftDistance", LiftDistance);
  f.Field("UpwardForce", UpwardForce);
  f.Field("WaitingEffect", WaitingEffect);
  f.Field("LiftingEffect", LiftingEffect);
  f.Field("UpdateRate", UpdateRate);
  f.Field("player", player);
  f.Field("difficulty", difficulty);
  f.Routine("checkPlayerDistance", &AirLifter::checkPlayerDistance);
}

void AirLifter::OnStart() {
  player = PlayerLookup::ByAncestry(*transform);
  difficulty = PrefKeys::Difficulty.Get(0);
  if (!WaitingEffect || !LiftingEffect) Log::Warning("AirLifter: effect objects missing on " + gameObject->Path());
  SetActiveIfAny(WaitingEffect, false);
  SetActiveIfAny(LiftingEffect, false);
  if (!player) {
    Log::Warning("AirLifter: no player found for " + gameObject->Path());
    return;
  }
  StartRoutine("checkPlayerDistance");
}

Routine AirLifter::checkPlayerDistance() {
  if (UpdateRate == 0) {
    // 1 / 0 has no meaning: a rate of 0 in scene data pauses like the default rate.
    Log::Warning("AirLifter: UpdateRate 0 on " + gameObject->Path() + ", using 2");
    UpdateRate = 2;
  }
  for (;;) {
    if (!player) co_return;
    const float pz = player->Position().z;
    const float lz = transform->Position().z;
    const float dz = std::fabs(pz - lz);
    // Past the blower the range is halved: with ActiveDistance 50 and the blower at z 100, both
    // effects go off beyond z 125, while on the approach they begin above z 50. Farther back
    // neither branch runs and the effects stay as they are.
    if (pz > lz + ActiveDistance * 0.5f) {
      SetActiveIfAny(WaitingEffect, false);
      SetActiveIfAny(LiftingEffect, false);
    } else if (dz < ActiveDistance) {
      // One pass turns the waiting effect on, and later passes switch the lifting effect by
      // distance. Without a WaitingEffect the lifting effect is handled at once.
      if (WaitingEffect && !WaitingEffect->ActiveSelf()) {
        WaitingEffect->SetActive(true);
      } else {
        SetActiveIfAny(LiftingEffect, dz < LiftDistance);
      }
    }
    // Whole-number division: the default rate 2 waits no time at all (the next frame).
    co_await Wait::Seconds(static_cast<float>(1 / UpdateRate));
  }
}

void AirLifter::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  RigidBody* rb = other.AttachedRigidbody();
  if (!rb) return;
  if (difficulty > 0.7f) {
    rb->AddForce(Vector3::Up() * UpwardForce, ForceMode::Force);
    return;
  }
  // The halved force is kept in the field and carries over to later entries: 5000 becomes 2500 and
  // pushes with 4000, then 1250 and pushes with 2000. Exactly 2000 is not halved and pushes with
  // 3200.
  if (UpwardForce > 2000) UpwardForce /= 2;
  rb->AddForce(Vector3::Up() * (UpwardForce * 1.6f), ForceMode::Force);
}
