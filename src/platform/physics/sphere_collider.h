#pragma once
// A sphere collider; the radius grows with the largest axis of the object's scale.
#include "platform/physics/collider.h"

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  void Describe(Fields& f) override;

 private:
  float radius_ = 0.5f;
};
