/*
 * Keeps a body's settings and pending pushes and passes changes to the physics world it belongs
 * to. world_ decides the path: while it is null, setters only store values, velocities live in the
 * fields here and forces are dropped. Once it is set, velocities are read from and written to the
 * world, setters report through PropertiesChanged, and pushes add up in per-mode sums announced by
 * QueueForces.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

void RigidBody::SetMass(float mass) {
  // Raised before the comparison, so 0 followed by -5 both become 1e-7 and the second call returns
  // early.
  mass = std::max(mass, 1e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  PropertiesChanged(false);
}

void RigidBody::SetDrag(float drag) {
  if (drag == drag_) return;
  // A negative drag would speed the body up: -10 with a step of 0.02 gives a factor of 1 / 0.8 =
  // 1.25.
  drag_ = std::max(drag, 0.0f);
  PropertiesChanged(false);
}

void RigidBody::SetAngularDrag(float drag) {
  if (drag == angularDrag_) return;
  angularDrag_ = std::max(drag, 0.0f);
  PropertiesChanged(false);
}

void RigidBody::SetUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  PropertiesChanged(false);
}

void RigidBody::SetKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  // Stops the stored motion in both directions of the switch, before the world is told. This is
  // the one setter that passes true.
  velocity_ = angularVelocity_ = Vector3::Zero();
  PropertiesChanged(true);
}

void RigidBody::SetConstraints(RigidbodyConstraints c) {
  if (c == constraints_) return;
  constraints_ = c;
  PropertiesChanged(false);
}

void RigidBody::PropertiesChanged(bool kinematicChanged) {
  if (world_) world_->BodyChanged(*this, kinematicChanged);
}

Vector3 RigidBody::Velocity() const { return world_ ? world_->BodyVelocity(*this, false) : velocity_; }
void RigidBody::SetVelocity(const Vector3& v) {
  if (world_) world_->SetBodyVelocity(*this, v, false);
  else velocity_ = v;
}
Vector3 RigidBody::AngularVelocity() const { return world_ ? world_->BodyVelocity(*this, true) : angularVelocity_; }
void RigidBody::SetAngularVelocity(const Vector3& w) {
  if (world_) world_->SetBodyVelocity(*this, w, true);
  else angularVelocity_ = w;
}

void RigidBody::QueueForces() {
  // The flag keeps a body from being queued again, so several pushes between two steps share one
  // entry.
  if (world_ && !forcesQueued_) world_->QueueForces(*this);
}

void RigidBody::AddForce(const Vector3& f, ForceMode mode) {
  if (!world_) return;  // a body outside the world takes no forces
  // Each mode has its own sum because mass and step length count differently for each. Two Force
  // calls of 5 and one Impulse of 2 along an axis leave 10 in force_ and 2 in impulse_.
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: acceleration_ += f; break;
    case ForceMode::Impulse: impulse_ += f; break;
    case ForceMode::VelocityChange: velocityChange_ += f; break;
  }
  QueueForces();
}

// The direction is turned to world axes at the time of the call, so rotating the object later does
// not redirect what was added.
void RigidBody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(transform->TransformDirection(f), mode); }

void RigidBody::AddTorque(const Vector3& t, ForceMode mode) {
  if (!world_) return;
  switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Acceleration: angularAcceleration_ += t; break;
    case ForceMode::Impulse: torqueImpulse_ += t; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += t; break;
  }
  QueueForces();
}

void RigidBody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
  AddTorque(transform->TransformDirection(t), mode);
}

void RigidBody::AddForceAtPosition(const Vector3& f, const Vector3& position, ForceMode mode) {
  AddForce(f, mode);
  // Lever arm cross force: an offset of (1,0,0) with a force of (0,2,0) gives a torque of (0,0,2).
  // A push at the centre gives none.
  AddTorque(Vector3::Cross(position - WorldCenterOfMass(), f), mode);
}

void RigidBody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vector3 body = WorldCenterOfMass();
  // Measured from the real centre, so upwardsModifier changes the direction but not the strength.
  // With force 50, radius 10 and distance 4 the scale is 0.6 and the push 30.
  float distance = Vector3::Distance(body, centre);
  float scale = 1.0f;
  if (radius > 0) {
    if (distance >= radius) return;
    scale = 1.0f - distance / radius;
  }
  // Taking the direction from a lowered centre tips the push upwards.
  Vector3 from = centre - Vector3::Up() * upwardsModifier;
  // With the centre at the origin, a modifier of 1 and the body at (1,0,0), the difference is
  // (1,1,0), a push 45 degrees upwards. A body exactly at the lowered centre has no direction and
  // goes straight up.
  Vector3 dir = (body - from).Normalized();
  if (dir.SqrMagnitude() == 0) dir = Vector3::Up();
  AddForce(dir * (force * scale), mode);
}

void RigidBody::MovePosition(const Vector3& position) { transform->SetPosition(position); }
void RigidBody::MoveRotation(const Quaternion& rotation) { transform->SetRotation(rotation); }

Vector3 RigidBody::WorldCenterOfMass() const {
  // Outside the world the object's position stands in, without a collider offset.
  return world_ ? world_->BodyCentre(*this) : transform->Position();
}

void RigidBody::Sleep() {
  if (world_) world_->SleepBody(*this, true);
}
void RigidBody::WakeUp() {
  if (world_) world_->SleepBody(*this, false);
}
bool RigidBody::IsSleeping() const { return world_ && world_->BodySleeping(*this); }

// Velocities and pending sums are left out; they are run-time state.
void RigidBody::Describe(Fields& f) {
  f.Field("mass", mass_, FloatLimit{0, false, 1});  // a body needs a positive mass
  f.Field("drag", drag_);
  f.Field("angularDrag", angularDrag_);
  f.Field("useGravity", useGravity_);
  f.Field("isKinematic", isKinematic_);
  f.Enum("constraints", constraints_, {"None"});  // other values by their flag number
}

void RigidBody::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
  // Covers a body that is still registered when it is destroyed.
  if (world_) world_->RemoveBody(*this);
}
