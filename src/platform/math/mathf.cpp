/*
 * Scalar maths for interpolation, angles, rounding, damping and noise. Much of it rests on two
 * helpers: clamping, and wrapping a value into a range, from which the angle functions get the
 * short way round. The functions keep no state between calls, except for a noise table built on
 * first use; damping hands its velocity back to the caller instead.
 */
#include "platform/math/mathf.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

// NaN fails both comparisons and comes back unchanged, so callers that need a real number must
// test for it themselves.
float Mathf::Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0, 1); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
  // The sign of b - a cancels out, so descending ranges work too: from 10 to 0, the value 7 gives
  // 0.3.
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself stops the value from stepping past it and swinging back. A negative
  // maxDelta fails this test and moves current away from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within reach, the caller's own target is returned rather than an equivalent angle. Otherwise
  // the step heads for current + delta, which may leave 0..360: from 350 to 10 by 5, delta is 20
  // and the result 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (delta > 180) delta -= 360;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360);
  if (delta > 180) delta -= 360;
  return a + delta * Clamp01(t);
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 at 1000. The Epsilon term keeps it
  // above zero near 0, where the strict comparison would otherwise reject 0 against 0.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

// floor rather than truncation makes negative input wrap upwards: -30 over 360 gives 330. The
// clamp catches results that rounding pushes outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0, length); }

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // With length 3, t = 4 wraps within 6 to 4 and folds back to 2.
  return length - std::fabs(t - length);
}

float Mathf::Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
float Mathf::Abs(float f) { return std::fabs(f); }
// If either argument is NaN the comparison fails and b is returned; Max does the same.
float Mathf::Min(float a, float b) { return a < b ? a : b; }
float Mathf::Max(float a, float b) { return a > b ? a : b; }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Sin(float f) { return std::sin(f); }
float Mathf::Cos(float f) { return std::cos(f); }
float Mathf::Tan(float f) { return std::tan(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }
float Mathf::Exp(float f) { return std::exp(f); }
float Mathf::Log(float f) { return std::log(f); }

namespace {

// Float to int without undefined behaviour: NaN gives 0, out-of-range values saturate.
int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  // A double holds both int limits exactly, so whatever passes these tests converts without
  // overflow.
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

int Mathf::RoundToInt(float f) { return SaturateToInt(std::nearbyint(static_cast<double>(f))); }
int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }
float Mathf::Round(float f) { return std::nearbyint(f); }
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1 - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // The floor keeps the division below finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance caps the speed. The target is then moved to match, so originalTo must be
  // saved first for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    // output was just set to originalTo, so the velocity becomes 0; the deltaTime test avoids
    // dividing 0 by 0.
    currentVelocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
  }
  return output;
}

namespace {

// Fixed permutation (doubled to skip wrapping), built once from a fixed-seed shuffle so the
// noise field is the same on every machine.
const std::array<uint8_t, 512>& Permutation() {
  // Built once, on the first call; C++ makes this initialisation safe across threads. Changing the
  // shuffle constants or loop order would change the noise field.
  static const std::array<uint8_t, 512> table = [] {
    std::array<uint8_t, 512> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      // j falls in 0..i, as a Fisher-Yates shuffle needs. The shift drops the lowest bits, which
      // repeat quickly in this kind of generator.
      int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
      std::swap(p[i], p[j]);
    }
    for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
    return p;
  }();
  return table;
}

// First and second derivatives are zero at 0 and 1, so neighbouring cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float Grad(int hash, float x, float y) {
  // The low three bits pick one of eight directions, four diagonal and four along the axes; the
  // result is its dot product with the offset.
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// Integer lattice cell (mod 256) and the offset inside it.
void Cell(float v, int& cell, float& frac) {
  double f = std::floor(static_cast<double>(v));
  // Subtracting whole multiples of 256 before the cast keeps large coordinates within int range.
  // For -0.25, f is -1, so the cell is 255 and the offset 0.75.
  cell = static_cast<int>(f - 256.0 * std::floor(f / 256.0)) & 255;
  frac = static_cast<float>(static_cast<double>(v) - f);
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  // Infinity or NaN has no lattice cell, and the integer conversion in Cell would be undefined.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  const auto& p = Permutation();
  int xi, yi;
  float xf, yf;
  Cell(x, xi, xf);
  Cell(y, yi, yf);
  float u = Fade(xf), v = Fade(yf);
  // The first letter is the x side and the second the y side of the cell. The largest index is 255
  // + 255 + 1 = 511, the last entry of the doubled table.
  int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
  float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
  float n = LerpUnclamped(x1, x2, v);
  // Noise centred on 0 moves to be centred on 0.5. At whole-number coordinates the offset is zero,
  // so the result there is exactly 0.5.
  return Clamp01(0.5f + 0.5f * n);
}
