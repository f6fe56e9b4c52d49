#pragma once
// Random numbers. All generators are xoshiro256** with fixed integer-to-float mappings, so a
// seeded run gives bit-identical results on every platform and standard library.
#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// The engine-wide generator used by gameplay (spawn positions, jitter...).
class Random {
 public:
  // Uniform float between a and b, both ends included; a and b may come in either order.
  static float Range(float a, float b);
  // Uniform int from a up to but excluding b; with a > b it is in (b, a]; a == b gives a.
  static int Range(int a, int b);
  // Uniform float in [0, 1], both ends included.
  static float Value();
  // Uniform point inside (or on) the unit sphere.
  static Vector3 InsideUnitSphere();
  // Uniform point on the unit sphere.
  static Vector3 OnUnitSphere();
  // Uniform point inside (or on) the unit circle.
  static Vector2 InsideUnitCircle();
  // Uniformly distributed rotation.
  static Quaternion Rotation();
  // Restarts the engine generator from a seed.
  static void InitState(uint64_t seed);
};

// Fixes every source of randomness for reproducible runs (replays, tests, bug reports).
struct RandomSeeding {
  // Re-seeds the engine generator and makes each new SystemRandom() take the next seed of a
  // sequence started from `seed`.
  static void Seed(uint64_t seed);
  // Whether Seed has been called (and not undone).
  static bool IsSeeded();
  // Back to clock seeding for new generators; the engine generator is re-seeded from the clock.
  static void Unseed();
};

// An independent generator object with the .NET System.Random interface.
class SystemRandom {
 public:
  // Seeded from the clock, or from the seeding sequence while RandomSeeding is seeded.
  SystemRandom();
  // Seeded from a fixed value: equal seeds give equal sequences.
  explicit SystemRandom(int seed);

  // Uniform int in [0, 2147483647).
  int Next();
  // Uniform int in [0, maxExclusive); 0 when maxExclusive is 0; a negative bound logs an error and gives 0.
  int Next(int maxExclusive);
  // Uniform int in [a, b); a == b gives a; a > b logs an error and gives a.
  int Next(int a, int b);
  // Uniform double in [0, 1).
  double NextDouble();

 private:
  void SeedWith(uint64_t seed);
  uint64_t NextBits();
  uint64_t state_[4];
};
