/*
 * A forward burst only sets a countdown; OnLateUpdate turns the time left into extra field of view
 * on top of the stored rest value.
 */
#include "effects/fov_kick.h"

#include "core/level_slots.h"
#include "effects/motion_setting.h"
#include "platform/render/camera.h"

void FovKick::Describe(Fields& f) {
  f.Field("kick", kick);
  f.Field("seconds", seconds);
  f.Method("Kick", &FovKick::Kick);
}

void FovKick::OnCreate() {
  camera_ = GetComponent<Camera>();
  if (camera_) rest_ = camera_->fieldOfView;
  LevelSlots::ForwardBurst.Fill(*this, [this] { Kick(); });
}

void FovKick::OnStart() {
  if (camera_) rest_ = camera_->fieldOfView;
}

void FovKick::OnDestroy() { LevelSlots::ForwardBurst.Clear(*this); }

void FovKick::Kick() {
  if (MotionSetting::Reduced() || !camera_) return;
  // A kick during a kick restarts the countdown; the widening does not add up.
  left_ = seconds;
}

void FovKick::OnLateUpdate() {
  if (!camera_ || left_ <= 0) return;
  left_ = std::max(0.0f, left_ - Time::DeltaTime());
  // Quick to widen, slow to settle: the kick's share falls with the square of the time left.
  const float share = seconds > 0 ? left_ / seconds : 0;
  // With the defaults and 0.2 s left, share is 0.5 and 1.5 degrees are added. At zero the rest
  // value is written back exactly.
  camera_->fieldOfView = rest_ + kick * share * share;
}
