/*
 * Holds a group of child bodies kinematic under a randomly spinning object and frees them when the
 * player comes near along z. Creation does the lookups, sets the torque and freezes the children.
 * The physics step then watches the distance, queues the sound, releases the children and disables
 * the component, so the release is not repeated each step.
 */
#include "obstacles/exploding_star.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "core/hub.h"
#include "core/player_lookup.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/rigid_body.h"

namespace {
void SetChildrenKinematic(Transform& star, bool kinematic) {
  // Covers direct children only; those without a body are skipped.
  for (Transform* child : star.Children()) {
    if (RigidBody* rb = child->Owner()->GetComponent<RigidBody>()) rb->SetKinematic(kinematic);
  }
}
}  // namespace

void ExplodingStar::Describe(Fields& f) {
  f.Field("distance", distance);
  f.Field("TracingDistance", TracingDistance);
  f.Field("TracingSpeed", TracingSpeed);
  f.Field("IsControlEnabled", IsControlEnabled);
  f.Field("IsTracingPlayer", IsTracingPlayer);
  f.Field("RandomTorqueLimit", RandomTorqueLimit);
  f.Field("playerTransform", playerTransform);
  f.Field("constantforce", constantforce);
  f.Field("starrb", starrb);
  f.Field("IsPlayed", IsPlayed);
  f.Field("audiomanager", audiomanager);
  f.Method("PlaySound", &ExplodingStar::PlaySound);
  f.Method("InitiateSpinning", &ExplodingStar::InitiateSpinning);
}

void ExplodingStar::OnCreate() {
  // Leaving here skips the lookups, the torque and the freezing, so the children keep the
  // kinematic state they had.
  if (!IsControlEnabled) {
    GetComponent<ExplodingStar>()->SetEnabled(false);
    return;
  }
  audiomanager = Hub::OnGameManager<AudioManager>();
  playerTransform = PlayerLookup::ByTag();
  constantforce = GetComponent<ConstantForce>();
  starrb = GetComponent<RigidBody>();
  // Has to follow the ConstantForce lookup, since it writes the torque there.
  InitiateSpinning();
  SetChildrenKinematic(*transform, true);
}

void ExplodingStar::InitiateSpinning() {
  if (!constantforce) {
    Log::Warning("ExplodingStar: no ConstantForce on " + gameObject->Path() + ", so it does not spin");
    return;
  }
  SystemRandom random;
  // Each axis gets its own whole-number draw around zero, so the spin can go either way.
  const int x = random.Next(-RandomTorqueLimit, RandomTorqueLimit);
  const int y = random.Next(-RandomTorqueLimit, RandomTorqueLimit);
  const int z = random.Next(-RandomTorqueLimit, RandomTorqueLimit);
  constantforce->torque = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void ExplodingStar::OnPhysicsStep() {
  if (!playerTransform) return;
  // Only z counts, on either side: with a distance of 20 and the star at z 100, a player between
  // 80 and 120 sets it off.
  if (std::fabs(transform->Position().z - playerTransform->Position().z) >= distance) return;
  Log::Info("eplode star!");
  Invoke("PlaySound", 0.1f);
  SetChildrenKinematic(*transform, false);
  SetEnabled(false);
}

void ExplodingStar::PlaySound() {
  if (IsPlayed) return;
  if (audiomanager) audiomanager->PlayEffect(AudioClip::Load("SoundEffect/PlayerCollapse"));
  // Set even when no audio manager was found, so later calls return early.
  IsPlayed = true;
}
