/*
 * Steers a missile towards the player by one of two modes. With IsAnimControlEnabled only the
 * heading is set each step and nothing is pushed; otherwise TracingPlayer turns and pushes the
 * missile while the player is within TracingDistance along z. TracingPlayer builds on two running
 * values, lifeTime and CurrentVelocity, which grow only when it is called, so the climb and the
 * speeding up pause while the player is out of range.
 */
#include "obstacles/tracing_missile.h"

#include <algorithm>
#include <cmath>

#include "core/player_lookup.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/rigid_body.h"

void TracingMissile::Describe(Fields& f) {
  f.Field("MaximumRotationSpeed", MaximumRotationSpeed);
  f.Field("AcceleratedVeocity", AcceleratedVeocity);
  f.Field("MaximumVelocity", MaximumVelocity);
  f.Field("AccelerationPeriod", AccelerationPeriod);
  f.Field("IsAlwaysTracing", IsAlwaysTracing);
  f.Field("IsMoving", IsMoving);
  f.Field("distance", distance);
  f.Field("TracingDistance", TracingDistance);
  f.Field("IsAnimControlEnabled", IsAnimControlEnabled);
  f.Field("RotationAngle", RotationAngle);
  f.Field("CurrentVelocity", CurrentVelocity);
  f.Field("RandomTorqueLimit", RandomTorqueLimit);
  f.Field("playerTransform", playerTransform);
  f.Field("constantforce", constantforce);
  f.Field("rb", rb);
  f.Field("IsPlayed", IsPlayed);
  f.Field("lifeTime", lifeTime);
  f.Method("TracingPlayer", &TracingMissile::TracingPlayer);
  f.Method("PlaySound", &TracingMissile::PlaySound);
  f.Method("InitiateSpinning", &TracingMissile::InitiateSpinning);
}

void TracingMissile::OnCreate() {
  if (!playerTransform) playerTransform = PlayerLookup::ByTag();
  ConstantForce* cf = GetComponent<ConstantForce>();
  constantforce = cf ? cf : gameObject->AddComponent<ConstantForce>();
  rb = GetComponent<RigidBody>();
}

void TracingMissile::OnPhysicsStep() {
  if (!playerTransform) return;
  const Vector3 player = playerTransform->Position();
  if (IsAnimControlEnabled) {
    const Vector3 n = (player - transform->Position()).Normalized();
    // RotationAngle is a factor on a sideways vector, not an angle: with n along +x the cross
    // product is +y, so a factor of 1 gives (1, 1, 0), a tilt of 45 degrees. With n along z there
    // is no tilt.
    transform->SetForward(n + Vector3::Cross(Vector3::Forward(), n) * RotationAngle);
    return;
  }
  const float dz = std::fabs(transform->Position().z - player.z);
  if (dz < TracingDistance) TracingPlayer();
  // Tested after the tracing, so the step that comes within range still steers and pushes once
  // before the component is disabled.
  if (dz < distance && !IsAlwaysTracing) {
    Log::Info("eplode star!");
    SetEnabled(false);
  }
}

void TracingMissile::TracingPlayer() {
  if (!playerTransform) return;
  const float t = Time::DeltaTime();
  lifeTime += t;
  // Climbs first, then heads for the player.
  const Vector3 target = lifeTime < AccelerationPeriod
                             ? Vector3::Up()
                             : (playerTransform->Position() - transform->Position()).Normalized();

  // Turns no faster than the rate its speed allows; without speed it holds its heading.
  const float speedShare = MaximumVelocity > 0 ? CurrentVelocity / MaximumVelocity : 1.0f;
  // With a maximum turn of 90, a velocity of 10 out of 40 gives a rate of 22.5; an angle of 45
  // then takes 2 s, and a 0.02 s step covers a hundredth of it.
  const float rate = MaximumRotationSpeed * speedShare;
  if (rate > 0) {
    const Vector3 forward = transform->Forward();
    const float timeToTurn = Vector3::Angle(forward, target) / rate;
    // Snapping when nearly aligned keeps the division below away from a zero time.
    if (timeToTurn < 0.001f) {
      transform->SetForward(target);
    } else {
      transform->SetForward(Vector3::Slerp(forward, target, std::min(t / timeToTurn, 1.0f)).Normalized());
    }
  }

  // Tested before adding, so the value can end up to one step's gain above the maximum.
  if (CurrentVelocity < MaximumVelocity) CurrentVelocity += t * AcceleratedVeocity;
  // The push follows the target direction, not the heading.
  if (IsMoving && rb) rb->AddForce(target * CurrentVelocity * t * rb->Mass(), ForceMode::Force);
}
