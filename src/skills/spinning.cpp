#include "skills/spinning.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "platform/physics/rigid_body.h"
#include "skills/skills.h"

namespace {
// The normalised straight-line blend of no turn and a half turn about the world up axis: turns
// by 2·atan2(f, 1 - f), 0° at 0, 90° at 0.5, 180° at 1.
Quaternion HalfTurnBlend(float f) {
  return Quaternion::Lerp(Quaternion::Identity(), Quaternion::AngleAxis(180, Vector3::Up()), f);
}
float Fraction(float v) { return v - std::floor(v); }
}  // namespace

void Spinning::Turn(const Quaternion& rotation) {
  transform->SetRotation(rotation);
  // The spin is written, not simulated: no tumble from contacts carries over into the next step.
  if (rb_) rb_->SetAngularVelocity(Vector3::Zero());
}

void Spinning::Describe(Fields& f) {
  f.Field("Effect", Effect);
  f.Field("ExpandSize", ExpandSize);
  f.Field("Duration", Duration);
  f.Field("SpinningSpeed", SpinningSpeed);
  f.Field("effect", effect);
  f.Field("OriginalSize", OriginalSize);
  f.Field("expandSize", expandSize);
  f.Field("timePassed", timePassed);
  f.Field("shrinkTime", shrinkTime);
  f.Field("currentSpinningSpeed", currentSpinningSpeed);
  f.Field("hasShrinked", hasShrinked);
}

void Spinning::OnEnable() {
  timePassed = 0;
  OriginalSize = transform->LocalScale();
  expandSize = OriginalSize * static_cast<float>(ExpandSize);
  currentSpinningSpeed = SpinningSpeed;
  effect = Effect ? &Instantiate(Effect.Get(), transform->Position(), Quaternion::Identity(), transform)->transform
                  : nullptr;
  transform->SetLocalScale(expandSize);
  // Found now, so that the end of the spin speaks to this scene's camera and game manager.
  camera_ = Hub::FollowCamera();
  gameManager_ = Hub::GameManager();
  if (camera_) camera_->SetCameraWiden(true);
  rb_ = GetComponent<RigidBody>();
  if (rb_) rb_->SetMass(1000);
  if (gameManager_) gameManager_->PlayerDestructable = false;
  if (AudioManager* audio = Hub::Audio()) audio->PlaySpinEffect();
}

void Spinning::OnPhysicsStep() {
  timePassed += Time::DeltaTime();
  if (timePassed <= Duration) {
    Turn(HalfTurnBlend(Fraction(timePassed * SpinningSpeed)));
    // The effect does not turn with the body.
    if (effect) effect->SetRotation(Quaternion::Identity());
  } else if (timePassed <= Duration + shrinkTime) {
    if (!hasShrinked) {
      if (rb_) {
        rb_->SetUseGravity(false);
        rb_->SetMass(1);
      }
      hasShrinked = true;
    }
    currentSpinningSpeed = Mathf::Lerp(1, 0, (timePassed - Duration) / shrinkTime);
    Turn(HalfTurnBlend(currentSpinningSpeed * Fraction((timePassed - Duration) * SpinningSpeed)));
  } else {
    End();
  }
}

void Spinning::End() {
  if (rb_) rb_->SetUseGravity(true);
  if (Skills* skills = GetComponent<Skills>()) {
    skills->ReleasingSkill = false;
    skills->SetState("normal");
  }
  transform->SetLocalScale(OriginalSize);
  if (effect) Destroy(effect->Owner());
  Turn(Quaternion::Identity());
  if (camera_) camera_->SetCameraWiden(false);
  hasShrinked = false;
  timePassed = 0;
  if (gameManager_) gameManager_->PlayerDestructable = true;
  SetEnabled(false);
}
