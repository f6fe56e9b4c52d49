#pragma once
// A space course built in code for the tests of its bodies: the level of level_fixture.h with the
// space category and chapter, the player held where the test puts it.
#include "core/level_fixture.h"

inline TestLevel SpaceLevel(Scene& s, Vector3 player = {0, 0.5f, 0}) {
  return TestLevel::Build(s, {.code = 3, .chapter = 3, .playerPosition = player, .playerGravity = false});
}

// Runs frames until `n` more physics steps have been taken.
inline void PhysicsSteps(TestWorld& w, int n) {
  const auto target = w.scene().PhysicsStepCount() + n;
  while (w.scene().PhysicsStepCount() < target) w.Step();
}
