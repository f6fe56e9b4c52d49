/*
 * A won run calls Play, which copies the confetti template ahead of this object and schedules the
 * copy's destruction.
 */
#include "effects/finish_celebration.h"

#include "core/level_slots.h"
#include "effects/motion_setting.h"

void FinishCelebration::Describe(Fields& f) {
  f.Field("confetti", confetti);
  f.Field("distance", distance);
  f.Field("lift", lift);
  f.Field("lifetime", lifetime);
  f.Method("Play", &FinishCelebration::Play);
}

void FinishCelebration::OnCreate() {
  LevelSlots::RunWon.Fill(*this, [this] { Play(); });
}

void FinishCelebration::OnDestroy() { LevelSlots::RunWon.Clear(*this); }

void FinishCelebration::Play() {
  if (MotionSetting::Reduced()) return;
  if (!confetti) {
    Log::Warning("FinishCelebration: no confetti template");
    return;
  }
  // The lift is along world up, not the camera's own. With the defaults, a camera at (0, 5, 0)
  // looking level along +z gives (0, 6.5, 9).
  const Vector3 at = transform->Position() + transform->Forward() * distance + Vector3::Up() * lift;
  SceneObject* burst = Instantiate(confetti.Get(), at, Quaternion::Identity());
  if (burst) Destroy(burst, lifetime);
}
