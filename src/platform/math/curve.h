#pragma once
// Keyframed float curve (speed ramps, easing, spawn rates) evaluated with cubic Hermite segments.
#include <initializer_list>
#include <vector>

struct Keyframe {
  float time = 0, value = 0;
  // Slopes (value per unit time) arriving at and leaving the key; infinite means "hold" (step).
  float inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  // Keys sorted by time. Code may fill this directly; Evaluate copes with unsorted keys.
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  // Curve through the given keys (sorted by time).
  AnimationCurve(std::initializer_list<Keyframe> k);
  // Curve through the given keys (sorted by time).
  explicit AnimationCurve(std::vector<Keyframe> k);

  // Value at time t: Hermite between neighbouring keys, held at the first/last value outside
  // the keys, 0 when there are none.
  float Evaluate(float t) const;
  // Inserts a key keeping time order; returns its index, or -1 when a key already sits at that time.
  int AddKey(Keyframe key);
  // Inserts a key with a smooth tangent from its neighbours; returns its index or -1.
  int AddKey(float time, float value);
  // Removes key i (out-of-range indices log an error).
  void RemoveKey(int index);
  // Number of keys.
  int Length() const { return static_cast<int>(keys.size()); }

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat value v from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);
  // S-curve from (t0, v0) to (t1, v1) with zero slope at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};
