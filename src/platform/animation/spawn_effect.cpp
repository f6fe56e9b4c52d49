/*
 * Brings an object's local scale and an optional component channel from a starting value back to
 * the values read on enabling. Enabling captures those resting values before it starts a run,
 * updates advance the elapsed time, and the run ends by writing the captured values back.
 * Disabling halfway takes the same ending.
 */
#include "platform/animation/spawn_effect.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"

void SpawnEffect::Describe(Fields& f) {
  f.Field("duration", duration);
  f.Field("scaleUp", scaleUp);
  f.Field("startScale", startScale);
  f.Field("fadeComponent", fadeComponent);
  f.Field("fadeField", fadeField);
  f.Field("fadeChannel", fadeChannel);
  f.Method("Replay", &SpawnEffect::Replay);
}

void SpawnEffect::OnEnable() {
  // The resting values are read afresh each time: the previous disable put them back.
  restScale_ = transform->LocalScale();
  fade_ = {};
  if (!fadeComponent.empty()) {
    std::string error;
    fade_ = FieldChannel::Find(*gameObject, fadeComponent, fadeField, fadeChannel, error);
    if (!fade_.Valid()) Log::Warning("SpawnEffect on " + gameObject->Path() + ": " + error);
    restFade_ = fade_.Get();
  }
  Replay();
}

// Reuses the values captured on enabling, so a replay in mid-run can't take a half-grown scale for
// the resting one.
void SpawnEffect::Replay() {
  elapsed_ = 0;
  playing_ = true;
  if (duration <= 0) {
    Finish();
    return;
  }
  Apply(0);
}

void SpawnEffect::OnUpdate() {
  if (!playing_) return;
  elapsed_ += Time::DeltaTime();
  if (elapsed_ >= duration) Finish();
  else Apply(elapsed_ / duration);
}

void SpawnEffect::OnDisable() {
  if (playing_) Finish();
}

void SpawnEffect::Apply(float progress) {
  float u = 1 - progress;
  float eased = 1 - u * u * u;  // ease out: quick growth that settles gently
  if (scaleUp) {
    // With startScale 0.2 at half the duration, eased is 1 - 0.125 = 0.875 and k is 0.2 + 0.8 ×
    // 0.875 = 0.9.
    float k = startScale + (1 - startScale) * eased;
    transform->SetLocalScale(restScale_ * k);
  }
  fade_.Set(restFade_ * eased);
}

void SpawnEffect::Finish() {
  playing_ = false;
  if (scaleUp) transform->SetLocalScale(restScale_);
  fade_.Set(restFade_);
}
