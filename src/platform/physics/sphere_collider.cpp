#include "platform/physics/sphere_collider.h"

#include "platform/core/component_registry.h"
#include "platform/core/fields.h"

RUNCUBE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void SphereCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("radius", radius_);
}
