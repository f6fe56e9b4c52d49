#pragma once
// Test-only access to scene internals the engine keeps private.
#include "platform/core/scene.h"

class SceneTestAccess {
 public:
  // Runs the creation hooks over a scene built outside the engine, as a scene load does.
  static void ActivateAll(Scene& scene) { scene.ActivateAll(); }
};
