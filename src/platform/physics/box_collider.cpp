/*
 * Stores the box size and reports a changed one, so the world rebuilds its shape.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/fields.h"

void BoxCollider::SetSize(const Vector3& s) {
  if (s.x == size_.x && s.y == size_.y && s.z == size_.z) return;
  size_ = s;
  ShapeChanged();
}

void BoxCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("size", size_);
}
