#include "platform/math/random.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

#include "platform/log/log.h"
#include "platform/math/mathf.h"

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// One xoshiro256** step: small, fast, and its output is fully specified.
uint64_t XoshiroNext(uint64_t (&s)[4]) {
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// Expands a 64-bit seed into a full xoshiro state.
void XoshiroSeed(uint64_t (&s)[4], uint64_t seed) {
  for (auto& word : s) word = SplitMix64(seed);
}

struct Xoshiro {
  uint64_t s[4];
  void Seed(uint64_t seed) { XoshiroSeed(s, seed); }
  uint64_t Next() { return XoshiroNext(s); }
};

// Unbiased integer in [0, bound) by rejection; bound > 0.
template <typename Gen>
uint64_t Below(Gen&& next, uint64_t bound) {
  uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t r;
  do r = next();
  while (r >= limit);
  return r % bound;
}

uint64_t ClockSeed() {
  static std::atomic<uint64_t> counter{0};
  uint64_t t = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  uint64_t mix = t ^ (counter.fetch_add(1) * 0xD1B54A32D192ED03ull);
  return SplitMix64(mix);
}

// Shared state for the engine generator and the SystemRandom seed sequence.
struct Engine {
  std::mutex mutex;
  Xoshiro gen;
  bool seeded = false;
  uint64_t sequence = 0;

  Engine() { gen.Seed(ClockSeed()); }
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// 24 random bits mapped onto [0, 1] with both ends reachable.
float UnitInclusive(uint64_t bits) { return static_cast<float>(bits >> 40) / 16777215.0f; }

}  // namespace

float Random::Value() {
  Engine& e = TheEngine();
  std::lock_guard lock(e.mutex);
  return UnitInclusive(e.gen.Next());
}

float Random::Range(float a, float b) {
  float v = Value();
  float r = a * (1 - v) + b * v;
  float lo = a < b ? a : b, hi = a < b ? b : a;
  // Rounding in the blend must not step outside the bounds.
  return Mathf::Clamp(r, lo, hi);
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  Engine& e = TheEngine();
  std::lock_guard lock(e.mutex);
  auto next = [&] { return e.gen.Next(); };
  if (a < b) {
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Below(next, span)));
  }
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(a) - b);
  return static_cast<int>(a - static_cast<int64_t>(Below(next, span)));
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    float sqr = p.SqrMagnitude();
    if (sqr <= 1 && sqr > 1e-6f) return p / std::sqrt(sqr);
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1) return p;
  }
}

Quaternion Random::Rotation() {
  // Shoemake's uniform unit quaternion.
  float u1 = Value(), u2 = Value() * 2 * Mathf::PI, u3 = Value() * 2 * Mathf::PI;
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

void Random::InitState(uint64_t seed) {
  Engine& e = TheEngine();
  std::lock_guard lock(e.mutex);
  e.gen.Seed(seed);
}

void RandomSeeding::Seed(uint64_t seed) {
  Engine& e = TheEngine();
  std::lock_guard lock(e.mutex);
  e.gen.Seed(seed);
  e.seeded = true;
  // A different start than the engine generator so the two streams do not mirror each other.
  e.sequence = seed ^ 0x5851F42D4C957F2Dull;
}

bool RandomSeeding::IsSeeded() {
  Engine& e = TheEngine();
  std::lock_guard lock(e.mutex);
  return e.seeded;
}

void RandomSeeding::Unseed() {
  Engine& e = TheEngine();
  std::lock_guard lock(e.mutex);
  e.seeded = false;
  e.gen.Seed(ClockSeed());
}

SystemRandom::SystemRandom() {
  Engine& e = TheEngine();
  uint64_t seed;
  {
    std::lock_guard lock(e.mutex);
    // SplitMix64 is a bijection of its counter, so every generator of a seeded run gets a
    // different seed, and the same ones again on the next run.
    seed = e.seeded ? SplitMix64(e.sequence) : ClockSeed();
  }
  SeedWith(seed);
}

SystemRandom::SystemRandom(int seed) { SeedWith(static_cast<uint64_t>(static_cast<int64_t>(seed))); }

void SystemRandom::SeedWith(uint64_t seed) { XoshiroSeed(state_, seed); }

uint64_t SystemRandom::NextBits() { return XoshiroNext(state_); }

int SystemRandom::Next() { return static_cast<int>(Below([this] { return NextBits(); }, 2147483647ull)); }

int SystemRandom::Next(int maxExclusive) {
  if (maxExclusive < 0) {
    Log::Error("SystemRandom.Next: maxValue is negative");
    return 0;
  }
  if (maxExclusive == 0) return 0;
  return static_cast<int>(Below([this] { return NextBits(); }, static_cast<uint64_t>(maxExclusive)));
}

int SystemRandom::Next(int a, int b) {
  if (a > b) {
    Log::Error("SystemRandom.Next: minValue is greater than maxValue");
    return a;
  }
  if (a == b) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(Below([this] { return NextBits(); }, span)));
}

double SystemRandom::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }
