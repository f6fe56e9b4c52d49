#pragma once
// Game time. Frame time is the real (or fixed) frame time times the time scale; inside a physics
// step DeltaTime() is the step length.
#include <cstdint>

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Game time since the engine started (scaled), and since the current scene was loaded.
  static double GameTime();
  static double TimeSinceLevelLoad();
  // Unscaled seconds since the engine started.
  static double RealtimeSinceStartup();
  static float TimeScale();
  // 0 stops physics and game-time waits; any positive value speeds time up or slows it down.
  static void SetTimeScale(float scale);
  // Length of one physics step (0.02 s by default).
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static std::int64_t FrameCount();
  static bool InPhysicsStep();
};
