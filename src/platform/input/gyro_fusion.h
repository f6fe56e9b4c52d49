#pragma once
// Attitude and unbiased rotation rate from raw gyroscope rates (and the accelerometer where there
// is one), in the device's frame: x right, y up, z out of the screen. The attitude rotates device
// coordinates into the reference frame the device started in.
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class GyroFusion {
 public:
  // The sensor's latest rate in rad/s (held until the next sample).
  void SetRate(Vector3 raw) { raw_ = raw; }
  // The accelerometer's latest reading in m/s^2 (gravity included).
  void SetAcceleration(Vector3 a) { accel_ = a; hasAccel_ = true; }
  // Sets the attitude outright; integration goes on from it.
  void SetAttitude(Quaternion q) { attitude_ = q.Normalized(); }
  // Advances by dt seconds: estimates the bias, integrates the unbiased rate, and leans the
  // attitude towards the accelerometer's up direction.
  void Step(float dt);

  Quaternion Attitude() const { return attitude_; }
  Vector3 Rate() const { return raw_; }
  Vector3 UnbiasedRate() const { return raw_ - bias_; }
  Vector3 Bias() const { return bias_; }

  // Rates this close to the current bias count as a device held still.
  static constexpr float kStillRate = 0.05f;
  // Time constant of the bias estimate while still, in seconds.
  static constexpr float kBiasTime = 2.0f;
  // How fast the accelerometer corrects tilt drift (1/s).
  static constexpr float kTiltGain = 0.5f;

 private:
  Vector3 raw_;
  Vector3 bias_;
  Vector3 accel_;
  bool hasAccel_ = false;
  Quaternion attitude_ = Quaternion::Identity();
};
