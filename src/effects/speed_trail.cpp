/*
 * Sets the emitter's rate each frame from the speed of the nearest body above it in the hierarchy.
 * Without a body, or under reduce motion, the rate is held at zero.
 */
#include "effects/speed_trail.h"

#include <cmath>

#include "effects/motion_setting.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/rigid_body.h"

void SpeedTrail::Describe(Fields& f) {
  f.Field("minSpeed", minSpeed);
  f.Field("maxSpeed", maxSpeed);
  f.Field("maxRate", maxRate);
}

void SpeedTrail::OnStart() {
  particles_ = GetComponent<ParticleSystem>();
  // The body it trails: the nearest one up the hierarchy.
  for (Transform* t = transform->Parent(); t && !body_; t = t->Parent()) body_ = t->Owner()->GetComponent<RigidBody>();
  if (!particles_ || !body_) Log::Warning("SpeedTrail: " + gameObject->Name() + " needs a ParticleSystem under a body");
  if (particles_ && MotionSetting::Reduced()) particles_->emissionRate = 0;
}

void SpeedTrail::OnUpdate() {
  if (!particles_) return;
  if (!body_ || MotionSetting::Reduced()) {
    particles_->emissionRate = 0;
    return;
  }
  const Vector3 v = body_->Velocity();
  // Vertical speed is left out, so falling or jumping adds no streaks.
  const float speed = std::sqrt(v.x * v.x + v.z * v.z);
  const float span = maxSpeed - minSpeed;
  // At speed 14 with the defaults, share is (14 - 6) / 16 = 0.5, giving 45 particles a second. A
  // span of zero or less becomes a plain on-off step at minSpeed.
  const float share = span > 0 ? Mathf::Clamp01((speed - minSpeed) / span) : (speed >= minSpeed ? 1.0f : 0.0f);
  particles_->emissionRate = maxRate * share;
}
