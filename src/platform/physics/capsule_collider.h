#pragma once
// A capsule collider: height is the full length including both caps, along the direction axis
// (0 = x, 1 = y, 2 = z).
#include "platform/physics/collider.h"

class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  void SetDirection(int axis);
  void Describe(Fields& f) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};
