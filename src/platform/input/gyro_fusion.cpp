#include "platform/input/gyro_fusion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGravity = 9.80665f;

// Rotation by the rotation vector v (radians), Hamilton convention.
Quaternion FromRotationVector(Vector3 v) {
  float angle = v.Magnitude();
  if (angle < 1e-12f) return {0.5f * v.x, 0.5f * v.y, 0.5f * v.z, 1.0f};
  float s = std::sin(0.5f * angle) / angle;
  return {v.x * s, v.y * s, v.z * s, std::cos(0.5f * angle)};
}

}  // namespace

void GyroFusion::Step(float dt) {
  if (!(dt > 0)) return;
  Vector3 unbiased = raw_ - bias_;
  // A device that reads almost the bias is taken as held still: the reading is then mostly bias.
  if (unbiased.Magnitude() < kStillRate) {
    float k = std::min(1.0f, dt / kBiasTime);
    bias_ += unbiased * k;
    unbiased = raw_ - bias_;
  }
  Vector3 omega = unbiased;
  if (hasAccel_) {
    float g = accel_.Magnitude();
    // Only a reading near 1 g says where up is; shakes and free fall do not.
    if (g > 0.5f * kGravity && g < 1.5f * kGravity) {
      Vector3 measuredUp = accel_ / g;
      // The reference frame's up (+z: the device lying flat, screen up) seen from the device.
      Vector3 predictedUp = Quaternion::Inverse(attitude_) * Vector3{0, 0, 1};
      omega += Vector3::Cross(measuredUp, predictedUp) * kTiltGain;
    }
  }
  attitude_ = (attitude_ * FromRotationVector(omega * dt)).Normalized();
}
