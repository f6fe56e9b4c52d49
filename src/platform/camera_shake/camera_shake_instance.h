#pragma once
// One shake: smooth noise scaled by magnitude, advanced at a rate set by roughness, under a
// fade-in then fade-out envelope. Returned by CameraShaker::ShakeOnce so the caller can end it early.
#include "platform/math/vector3.h"

class CameraShakeInstance {
 public:
  enum class State { FadingIn, FadingOut, Sustained, Inactive };

  // noiseSeed picks where in the noise field this shake reads.
  CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime, float noiseSeed);

  float magnitude;
  float roughness;
  Vector3 positionInfluence{0.15f, 0.15f, 0.15f};
  Vector3 rotationInfluence{1, 1, 1};

  // Advances by dt seconds; returns this step's noise (each axis in [-0.5, 0.5]) × magnitude × envelope.
  Vector3 Update(float dt);
  // Starts fading out now over the given seconds (0 ends the shake at the next update).
  void StartFadeOut(float fadeOutTime);
  // The envelope: 0 at rest, 1 at full strength.
  float FadeLevel() const { return fade_; }
  State CurrentState() const;
  bool IsShaking() const { return CurrentState() != State::Inactive; }

 private:
  float fadeInTime_;
  float fadeOutTime_;
  float fade_;
  bool sustain_;
  float tick_;
};
