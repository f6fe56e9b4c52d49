/*
 * Advances a scene's enabled animations once per update, holding them by Ref so that destroyed
 * ones read as null.
 */
#include "platform/animation/animation_system.h"

#include "platform/animation/animation.h"

void AnimationSystem::Add(Animation* a) {
  for (const auto& r : animations_)
    if (r.Get() == a) return;
  animations_.emplace_back(a);
}

void AnimationSystem::Remove(Animation* a) {
  // Also clears out entries whose animation is gone.
  std::erase_if(animations_, [a](const Ref<Animation>& r) { return r.Get() == a || !r; });
}

void AnimationSystem::AfterUpdate(float dt) {
  // A snapshot: events may enable, disable or destroy animations.
  std::vector<Ref<Animation>> list = animations_;
  // Checked just before each advance, as earlier events may have changed it.
  for (const auto& r : list)
    if (Animation* a = r.Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
}
