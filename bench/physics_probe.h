#pragma once
// Time spent in the physics world's step: two scene systems ordered just before and just after it
// note the clock, and `seconds` adds up the difference over every step.
#include <chrono>

#include "platform/core/scene.h"
#include "platform/core/scene_system.h"

namespace PhysicsProbe {
inline double seconds = 0;
inline std::chrono::steady_clock::time_point stepStart;

struct Before : SceneSystem {
  explicit Before(Scene&) {}
  int Order() const override { return -101; }
  void PhysicsStep(float) override { stepStart = std::chrono::steady_clock::now(); }
};
struct After : SceneSystem {
  explicit After(Scene&) {}
  int Order() const override { return -99; }
  void PhysicsStep(float) override {
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
  }
};

// Adds both probes to the scene.
inline void Install(Scene& s) {
  s.System<Before>();
  s.System<After>();
}
}  // namespace PhysicsProbe
