#include "audio/audience_control.h"

#include "platform/animation/animation.h"

void AudienceControl::Describe(Fields& f) {
  f.Field("CheerRate", CheerRate);
  f.Routine("AudienceCheer", &AudienceControl::AudienceCheer);
}

void AudienceControl::OnStart() { StartRoutine("AudienceCheer"); }

Routine AudienceControl::AudienceCheer() {
  if (CheerRate == 0) {
    // r / 0 has no meaning: a rate of 0 in scene data pauses like the default rate.
    Log::Warning("AudienceControl: CheerRate 0 on " + gameObject->Path() + ", using 5");
    CheerRate = 5;
  }
  for (;;) {
    const int count = transform->ChildCount();
    if (count == 0) {
      Log::Warning("AudienceControl: no figures under " + gameObject->Path());
      co_return;
    }
    Transform* figure = transform->GetChild(Random::Range(0, count));
    Animation* body = figure->Owner()->GetComponent<Animation>();
    Transform* first = figure->ChildCount() > 0 ? figure->GetChild(0) : nullptr;
    Animation* part = first ? first->Owner()->GetComponent<Animation>() : nullptr;
    if (body) body->Play();
    if (part) part->Play();
    if ((!body || !part) && !warnedNoAnimation_) {
      Log::Warning("AudienceControl: figure " + figure->Owner()->Path() + " lacks an animation");
      warnedNoAnimation_ = true;
    }
    // Whole-number division: 0 s for any rate of 2 or more, so a figure is picked every frame.
    co_await Wait::Seconds(static_cast<float>(Random::Range(0, 2) / CheerRate));
  }
}
