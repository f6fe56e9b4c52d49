#include "platform/camera_shake/camera_shake_instance.h"

#include "platform/math/mathf.h"

CameraShakeInstance::CameraShakeInstance(float magnitude_, float roughness_, float fadeInTime, float fadeOutTime,
                                         float noiseSeed)
    : magnitude(magnitude_),
      roughness(roughness_),
      fadeInTime_(fadeInTime),
      fadeOutTime_(fadeOutTime),
      // Without a fade-in the shake starts at full strength and fades out at once.
      fade_(fadeInTime > 0 ? 0.0f : 1.0f),
      sustain_(fadeInTime > 0),
      tick_(noiseSeed) {}

Vector3 CameraShakeInstance::Update(float dt) {
  if (!IsShaking()) return Vector3::Zero();
  const Vector3 noise{Mathf::PerlinNoise(tick_, 0) - 0.5f, Mathf::PerlinNoise(0, tick_) - 0.5f,
                      Mathf::PerlinNoise(tick_, tick_) - 0.5f};

  if (fadeInTime_ > 0 && sustain_) {
    if (fade_ < 1) {
      fade_ = Mathf::Min(1.0f, fade_ + dt / fadeInTime_);
    } else if (fadeOutTime_ > 0) {
      sustain_ = false;
    }
  }
  if (!sustain_) fade_ = fadeOutTime_ > 0 ? Mathf::Max(0.0f, fade_ - dt / fadeOutTime_) : 0.0f;

  // The noise slows down as the shake fades, so the last wobbles are lazy rather than jittery.
  tick_ += dt * roughness * (sustain_ ? 1.0f : fade_);
  return noise * (magnitude * fade_);
}

void CameraShakeInstance::StartFadeOut(float fadeOutTime) {
  fadeOutTime_ = fadeOutTime;
  sustain_ = false;
  if (fadeOutTime <= 0) fade_ = 0;
}

CameraShakeInstance::State CameraShakeInstance::CurrentState() const {
  if (fade_ <= 0 && !sustain_) return State::Inactive;
  if (sustain_ && fade_ < 1) return State::FadingIn;
  if (!sustain_) return State::FadingOut;
  return State::Sustained;
}
