#include "obstacles/dropping_box.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/pref_keys.h"
#include "core/player_lookup.h"
#include "platform/physics/rigid_body.h"

namespace {
// Each child's body, or a warning for a child without one (scene data expects a body).
RigidBody* ChildBody(Transform* child) {
  RigidBody* rb = child->Owner()->GetComponent<RigidBody>();
  if (!rb) Log::Warning("DroppingBox: " + child->Owner()->Path() + " has no RigidBody");
  return rb;
}
}  // namespace

void DroppingBox::Describe(Fields& f) {
  f.Field("distance", distance);
  f.Field("UseGravityOnAll", UseGravityOnAll);
  f.Field("playerTransform", playerTransform);
  f.Field("audiomanager", audiomanager);
  f.Field("difficulity", difficulity);
  f.Field("distancingFactor", distancingFactor);
  f.Method("PlaySound", &DroppingBox::PlaySound);
}

void DroppingBox::OnCreate() {
  if (SceneObject* hub = SceneObject::Find("GameManager")) audiomanager = hub->GetComponent<AudioManager>();
  playerTransform = PlayerLookup::ByAncestry(*transform);
  for (Transform* child : transform->Children()) {
    RigidBody* rb = ChildBody(child);
    if (!rb) continue;
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    if (UseGravityOnAll) rb->SetUseGravity(false);
  }
  difficulity = PrefKeys::Difficulty.Get(1);
  distancingFactor = std::min(difficulity, 1.0f);
}

void DroppingBox::OnPhysicsStep() {
  if (!playerTransform) {
    if (!warnedNoPlayer_) Log::Warning("DroppingBox: no player found for " + gameObject->Path());
    warnedNoPlayer_ = true;
    return;
  }
  // Signed on purpose: a player who has passed the box sets it off too.
  if (transform->Position().z - playerTransform->Position().z >= distance * distancingFactor) return;
  Invoke("PlaySound", 1);
  for (Transform* child : transform->Children()) {
    RigidBody* rb = ChildBody(child);
    if (!rb) continue;
    rb->SetConstraints(RigidbodyConstraints::None);
    if (UseGravityOnAll) rb->SetUseGravity(true);
  }
  // The first DroppingBox of the object, as the group carries one.
  GetComponent<DroppingBox>()->SetEnabled(false);
}

void DroppingBox::PlaySound() {
  if (audiomanager) audiomanager->PlayEffect(audiomanager->structurecollapse);
}
