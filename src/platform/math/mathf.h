#pragma once
// Scalar helpers with the game's float conventions (angles in degrees where named so).
#include <concepts>
#include <limits>

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI * 2 / 360;
  static constexpr float Rad2Deg = 1 / Deg2Rad;
  // Smallest positive float (denormal), as used for "is this exactly nothing" checks.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  // value limited to [min, max].
  static float Clamp(float value, float min, float max);
  // value limited to [min, max], for ints only (mixed int/float arguments use the float version).
  template <typename T>
    requires std::same_as<T, int>
  static int Clamp(T value, T min, T max) {
    return value < min ? min : (value > max ? max : value);
  }
  // value limited to [0, 1].
  static float Clamp01(float value);
  // a + (b - a) * t with t clamped to [0, 1].
  static float Lerp(float a, float b, float t);
  // a + (b - a) * t without clamping.
  static float LerpUnclamped(float a, float b, float t);
  // Where value lies between a and b as a fraction in [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float value);
  // current moved towards target by at most maxDelta.
  static float MoveTowards(float current, float target, float maxDelta);
  // Like MoveTowards for angles in degrees, taking the short way round.
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Shortest signed difference from current to target in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Lerp for angles in degrees, taking the short way round.
  static float LerpAngle(float a, float b, float t);
  // Whether two floats are equal up to relative rounding noise.
  static bool Approximately(float a, float b);
  // t wrapped into [0, length).
  static float Repeat(float t, float length);
  // t bouncing between 0 and length.
  static float PingPong(float t, float length);
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float f);
  // Absolute value.
  static float Abs(float f);
  // Absolute value of an int (INT_MIN gives INT_MAX rather than overflowing).
  template <typename T>
    requires std::same_as<T, int>
  static int Abs(T v) {
    return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (v < 0 ? -v : v);
  }
  // Smaller of two.
  static float Min(float a, float b);
  // Smaller of two ints.
  template <typename T>
    requires std::same_as<T, int>
  static int Min(T a, T b) {
    return a < b ? a : b;
  }
  // Larger of two.
  static float Max(float a, float b);
  // Larger of two ints.
  template <typename T>
    requires std::same_as<T, int>
  static int Max(T a, T b) {
    return a > b ? a : b;
  }
  // Square root.
  static float Sqrt(float f);
  // f raised to p.
  static float Pow(float f, float p);
  // Sine of radians.
  static float Sin(float f);
  // Cosine of radians.
  static float Cos(float f);
  // Tangent of radians.
  static float Tan(float f);
  // Arc cosine in radians.
  static float Acos(float f);
  // Arc sine in radians.
  static float Asin(float f);
  // Angle of (x, y) in radians.
  static float Atan2(float y, float x);
  // e raised to f.
  static float Exp(float f);
  // Natural logarithm.
  static float Log(float f);
  // Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
  static int RoundToInt(float f);
  // Largest integer not above f.
  static int FloorToInt(float f);
  // Smallest integer not below f.
  static int CeilToInt(float f);
  // Nearest whole number; halves go to the even neighbour.
  static float Round(float f);
  // Largest whole number not above f.
  static float Floor(float f);
  // Smallest whole number not below f.
  static float Ceil(float f);
  // Smooth (ease in and out) interpolation from `from` to `to`, t clamped.
  static float SmoothStep(float from, float to, float t);
  // Critically damped spring towards target; velocity is carried between calls.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime);
  // Smooth 2D gradient noise in [0, 1]; the same inputs always give the same value.
  static float PerlinNoise(float x, float y);
};
