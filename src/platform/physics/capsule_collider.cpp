/*
 * Stores the capsule's dimensions. Each setter ignores an equal value and otherwise calls
 * ShapeChanged, because the Bullet shape is built from these fields and would stay stale.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/fields.h"

void CapsuleCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  if (h == height_) return;
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("radius", radius_);
  f.Field("height", height_);
  f.Field("direction", direction_);
}
