#include "obstacles/spiral_spinning.h"

#include <cmath>

void SpiralSpinning::Describe(Fields& f) {
  f.Field("speed", speed);
  f.Field("rotation", rotation);
  f.Field("rotZ", rotZ);
  f.Field("timepassed", timepassed);
}

void SpiralSpinning::OnEnable() { timepassed = 0; }

void SpiralSpinning::OnUpdate() {
  // With speed 0 the period is infinite and fmod leaves the time growing; the factor stays 0.
  timepassed = std::fmod(timepassed + Time::DeltaTime(), 1.0f / speed);
  rotZ = Mathf::Lerp(0, 360, timepassed * speed);
  transform->SetRotation(Quaternion::Euler(0, 0, rotZ));
}
