#pragma once
// The scene's particle systems, advanced once per frame after the updates.
#include <vector>

#include "platform/core/scene_system.h"

class Scene;
class ParticleSystem;

class ParticleWorld : public SceneSystem {
 public:
  explicit ParticleWorld(Scene&) {}
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void AfterUpdate(float dt) override;

 private:
  std::vector<ParticleSystem*> systems_;
};
