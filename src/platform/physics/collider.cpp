/*
 * Connects a collision shape to its scene's physics world. Enabling registers it and sets world_,
 * a later Sync of the world sets entry_, and changes are passed on while world_ is set.
 */
#include "platform/physics/collider.h"

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_entry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // The flag decides the kind of entry, so true has the world reassign the collider instead of
  // only rebuilding its shape.
  if (world_) world_->ColliderChanged(*this, true);
}

void Collider::SetCenter(const Vector3& c) {
  if (c.x == center_.x && c.y == center_.y && c.z == center_.z) return;
  center_ = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this, false);
}

RigidBody* Collider::AttachedRigidbody() const {
  if (entry_) return entry_->kind == PhysicsEntry::Kind::Static ? nullptr : entry_->rb;
  // Until the world has assigned an entry, the hierarchy is searched instead, starting at the
  // collider's own object.
  for (Transform* t = transform; t; t = t->Parent()) {
    if (RigidBody* rb = t->Owner()->GetComponent<RigidBody>(); rb && rb->IsActiveAndEnabled()) return rb;
  }
  return nullptr;
}

Bounds Collider::GetBounds() const {
  Vector3 a, b;
  if (world_ && world_->ColliderBounds(*this, a, b)) return {(a + b) * 0.5f, (b - a) * 0.5f};
  return {transform->TransformPoint(center_), Vector3::Zero()};
}

void Collider::Describe(Fields& f) {
  f.Field("isTrigger", isTrigger_);
  f.Field("center", center_);
}

void Collider::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->RemoveCollider(*this);
}
