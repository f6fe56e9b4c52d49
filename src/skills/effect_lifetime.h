#pragma once
// Removes its object a set time after it is made: for effects whose copies nobody else removes
// (the muzzle flash of a shot).
#include "platform/core/core.h"

class EffectLifetime : public Component {
 public:
  float Lifetime = 1;  // seconds

  void Describe(Fields& f) override;
  void OnCreate() override;
};
