#pragma once
// A box collider; size in the object's local units (scaled by the object's scale).
#include "platform/physics/collider.h"

class BoxCollider : public Collider {
 public:
  const Vector3& Size() const { return size_; }
  // A zero extent keeps a minimum thickness.
  void SetSize(const Vector3& s);
  void Describe(Fields& f) override;

 private:
  Vector3 size_ = Vector3::One();
};
