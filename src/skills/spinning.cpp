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

void Spinning::Turn(const Quaternion& rotation, float halfTurnsPerSecond) {
  transform->SetRotation(rotation);
  // The spin is written, not simulated: the body gets the matching turn about the vertical axis
  // (so what it touches is flung aside, not shoved ahead) and no tumble carries over.
  if (rb_) rb_->SetAngularVelocity(Vector3(0, halfTurnsPerSecond * Mathf::PI, 0));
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
    Turn(HalfTurnBlend(Fraction(timePassed * SpinningSpeed)), SpinningSpeed);
    // The effect does not turn with the body.
    if (effect) effect->SetRotation(Quaternion::Identity());
  } else if (timePassed <= Duration + shrinkTime) {
    if (!hasShrinked) {
      if (rb_) rb_->SetUseGravity(false);
      // The thrust of this step was sized for the heavy body (force times mass): the body gets
      // light once the step has applied it, or it would be thrown ahead.
      StartRoutine(LightenAfterThisStep());
      hasShrinked = true;
    }
    currentSpinningSpeed = Mathf::Lerp(1, 0, (timePassed - Duration) / shrinkTime);
    Turn(HalfTurnBlend(currentSpinningSpeed * Fraction((timePassed - Duration) * SpinningSpeed)),
         currentSpinningSpeed * SpinningSpeed);
  } else {
    End();
  }
}

void Spinning::OnLateUpdate() {
  // The physics step turns the body on by its spin after the effect was set straight; as drawn, the
  // effect keeps still while the spin lasts.
  if (effect && timePassed <= Duration) effect->SetRotation(Quaternion::Identity());
}

Routine Spinning::LightenAfterThisStep() {
  co_await Wait::NextPhysicsStep();
  if (rb_) rb_->SetMass(1);
}

void Spinning::End() {
  if (rb_) rb_->SetUseGravity(true);
  if (Skills* skills = GetComponent<Skills>()) {
    skills->ReleasingSkill = false;
    skills->SetState("normal");
  }
  transform->SetLocalScale(OriginalSize);
  if (effect) Destroy(effect->Owner());
  Turn(Quaternion::Identity(), 0);
  if (camera_) camera_->SetCameraWiden(false);
  hasShrinked = false;
  timePassed = 0;
  if (gameManager_) gameManager_->PlayerDestructable = true;
  SetEnabled(false);
}
