/*
 * Stores a sphere's radius and calls ShapeChanged only when the value really differs.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/fields.h"

void SphereCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void SphereCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("radius", radius_);
}
