/*
 * Pushes the body once per physics step with a velocity change built from the forward speed and
 * the held side key. The hold time t carries over between steps and picks the point on the curve.
 */
#include "core/player_movement_new.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

void PlayerMovement_New::Describe(Fields& f) {
  f.Field("ForwardVelocity", ForwardVelocity);
  f.Field("SideVelocity", SideVelocity);
  f.Field("SideVelocityCurve", SideVelocityCurve);
  f.Field("rb", rb);
  f.Field("t", t);
}

void PlayerMovement_New::OnStart() {
  rb = GetComponent<RigidBody>();
  if (!rb) Log::Warning(DebugName() + ": no RigidBody to drive");
}

void PlayerMovement_New::OnPhysicsStep() {
  const float step = Time::DeltaTime();
  Vector3 v(0, 0, ForwardVelocity);
  const bool left = Input::GetKey("a"), right = Input::GetKey("d");
  if (left) {
    // A hold of 0.6 s reads the curve at 0.3, and from 1 s on it stays at 0.5.
    v.x = -SideVelocity * SideVelocityCurve.Evaluate(0.5f * std::clamp(t, 0.0f, 1.0f));
    t += step;
  }
  if (right) {
    // With both keys held D wins, and the hold grows once.
    v.x = SideVelocity * SideVelocityCurve.Evaluate(0.5f * std::clamp(t, 0.0f, 1.0f));
    if (!left) t += step;
  }
  // Going straight from A to D keeps the hold time; it takes a step with neither key to clear it.
  if (!left && !right) t = 0;
  if (RigidBody* body = rb.Get()) body->AddForce(v * step, ForceMode::VelocityChange);
  Log::Info(v.ToString());
}
