#pragma once
// Base of the collision shapes. A collider joins the body of its own object or of the nearest
// ancestor that has one (as part of a compound shape); with no body above it is static. Disabling
// the component takes it out of the world (no contacts, no queries).
#include "platform/core/component.h"
#include "platform/math/vector3.h"
#include "platform/physics/bounds.h"

class PhysicsWorld;
class RigidBody;
struct PhysicsEntry;

class Collider : public Component {
 public:
  // Triggers report overlaps (OnTriggerEnter/Exit) and never push.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& c);

  // The body this collider moves with, or nullptr for a static collider.
  RigidBody* AttachedRigidbody() const;
  // World-space box around the shape (from the physics world when the collider is in it).
  Bounds GetBounds() const;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Size or shape fields changed: the world rebuilds the shape before the next step.
  void ShapeChanged();

  bool isTrigger_ = false;
  Vector3 center_;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsEntry* entry_ = nullptr;  // the world's record this collider is part of
  int childIndex_ = 0;             // place in the entry's compound shape
};
