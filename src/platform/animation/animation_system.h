#pragma once
// Per-scene list of enabled Animation components, advanced after the frame's updates.
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_system.h"

class Animation;
class Scene;

class AnimationSystem final : public SceneSystem {
 public:
  explicit AnimationSystem(Scene&) {}
  void Add(Animation* a);
  void Remove(Animation* a);
  void AfterUpdate(float dt) override;

 private:
  std::vector<Ref<Animation>> animations_;
};
