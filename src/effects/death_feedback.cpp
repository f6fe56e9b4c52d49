/*
 * A lost run calls Play, which shakes the camera and arms the hold by enabling the component.
 * OnRenderImage then copies the first frame it is given and draws that copy in place of later
 * ones. OnUpdate counts the hold down and disables the component at zero.
 */
#include "effects/death_feedback.h"

#include "core/level_slots.h"
#include "effects/motion_setting.h"
#include "platform/camera_shake/camera_shaker.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"

// Both are defined here, where RenderTexture is a complete type: held_ must be able to delete it,
// and the header only forward-declares it.
DeathFeedback::DeathFeedback() = default;
DeathFeedback::~DeathFeedback() = default;

void DeathFeedback::Describe(Fields& f) {
  f.Field("freezeSeconds", freezeSeconds);
  f.Field("shakeMagnitude", shakeMagnitude);
  f.Field("shakeRoughness", shakeRoughness);
  f.Field("shakeFadeIn", shakeFadeIn);
  f.Field("shakeFadeOut", shakeFadeOut);
  f.Method("Play", &DeathFeedback::Play);
}

void DeathFeedback::OnCreate() {
  LevelSlots::RunLost.Fill(*this, [this] { Play(); });
}

void DeathFeedback::OnDestroy() { LevelSlots::RunLost.Clear(*this); }

void DeathFeedback::Play() {
  if (MotionSetting::Reduced()) return;
  if (CameraShaker* shaker = GetComponent<CameraShaker>()) {
    shaker->ShakeOnce(shakeMagnitude, shakeRoughness, shakeFadeIn, shakeFadeOut);
  }
  if (freezeSeconds <= 0) return;
  holdLeft_ = freezeSeconds;
  // Drops the previous picture, so a Play during a hold captures a new frame and starts the full
  // time again.
  captured_ = false;
  SetEnabled(true);
}

void DeathFeedback::OnUpdate() {
  // Real time: the hold is the same length whatever the time scale.
  holdLeft_ -= Time::UnscaledDeltaTime();
  if (holdLeft_ <= 0) {
    holdLeft_ = 0;
    SetEnabled(false);
  }
}

void DeathFeedback::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  if (!source) return;
  if (!captured_) {
    // The texture is kept between holds and resized only when the source size has changed.
    if (!held_) held_ = std::make_unique<RenderTexture>(source->Width(), source->Height(), 0);
    else if (held_->Width() != source->Width() || held_->Height() != source->Height())
      held_->SetSize(source->Width(), source->Height());
    Graphics::Blit(source, held_.get());
    captured_ = true;
  }
  Graphics::Blit(held_.get(), destination);
}
