/*
 * Builds and samples keyframed curves. The constructors sort the keys, but the key list is public
 * and may be changed afterwards, so sampling and inserting both check the order again. Sampling an
 * unsorted curve sorts a copy on each call, while inserting sorts the stored keys for good.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float EvaluateSorted(const std::vector<Keyframe>& keys, float t) {
  if (keys.empty()) return 0;
  // NaN fails both range checks below and would leave upper_bound at the end of the list, so it is
  // caught first.
  if (std::isnan(t)) return keys.front().value;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Here t lies strictly between the first and last times, so a key exists on both sides. Keys
  // sharing t's time are skipped, so the last of such a group starts the segment.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  // An infinite slope would turn the formula below into infinity or NaN; instead k0's value holds
  // until k1's time.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Slopes are per unit of time but s runs from 0 to 1, hence the factor dt. Keys (0, 0) and (2,
  // 10) with zero slopes give 1.5625 at t = 0.5 and 5 at t = 1.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {
  std::stable_sort(keys.begin(), keys.end(), ByTime);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
  std::stable_sort(keys.begin(), keys.end(), ByTime);
}

float AnimationCurve::Evaluate(float t) const {
  if (std::is_sorted(keys.begin(), keys.end(), ByTime)) return EvaluateSorted(keys, t);
  std::vector<Keyframe> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(), ByTime);
  return EvaluateSorted(sorted, t);
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!std::is_sorted(keys.begin(), keys.end(), ByTime)) std::stable_sort(keys.begin(), keys.end(), ByTime);
  auto it = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
  if (it != keys.end() && it->time == key.time) return -1;
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  int i = AddKey(Keyframe{time, value});
  if (i < 0) return i;
  // Slope of the chords to the neighbours, averaged for inner keys.
  auto chord = [&](int a, int b) { return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time); };
  int n = Length();
  float slope = 0;
  if (n >= 2) {
    if (i == 0) {
      slope = chord(0, 1);
    } else if (i == n - 1) {
      slope = chord(n - 2, n - 1);
    } else {
      // Adding (1, 4) between (0, 0) and (2, 4) averages slopes 4 and 0 to 2. The neighbours' own
      // tangents stay as they were.
      slope = 0.5f * (chord(i - 1, i) + chord(i, i + 1));
    }
  }
  keys[i].inTangent = keys[i].outTangent = slope;
  return i;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) {
    Log::Error("AnimationCurve.RemoveKey: index out of range");
    return;
  }
  keys.erase(keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope, so the curve shrinks to one key holding v0.
  if (t0 == t1) return AnimationCurve{Keyframe{t0, v0}};
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  if (t0 == t1) return AnimationCurve{Keyframe{t0, v}};
  return AnimationCurve{Keyframe{t0, v}, Keyframe{t1, v}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe{t0, v0}};
  return AnimationCurve{Keyframe{t0, v0}, Keyframe{t1, v1}};
}
