#include "platform/particles/particle_world.h"

#include <algorithm>

#include "platform/particles/particle_system.h"

void ParticleWorld::Add(ParticleSystem* p) {
  if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
}

void ParticleWorld::Remove(ParticleSystem* p) { std::erase(systems_, p); }

void ParticleWorld::AfterUpdate(float dt) {
  // A copy: nothing here enables or disables systems, but stay safe if a later change does.
  std::vector<ParticleSystem*> now = systems_;
  for (ParticleSystem* p : now) p->Simulate(dt);
}
