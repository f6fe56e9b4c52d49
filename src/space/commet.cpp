/*
 * Checks the template and bounds once at start, then leaves an endless routine to place
 * short-lived copies at random points and intervals.
 */
#include "space/commet.h"

void Commet::Describe(Fields& f) {
  f.Field("CommetPrefab", CommetPrefab);
  f.Field("UpperBound", UpperBound);
  f.Field("RightBound", RightBound);
  f.Field("EndBound", EndBound);
  f.Field("Rate", Rate);
  f.Routine("GenerateCommets", &Commet::GenerateCommets);
}

void Commet::OnStart() {
  if (!CommetPrefab || !UpperBound || !RightBound || !EndBound) {
    Log::Error("Commet: " + gameObject->Path() + " needs CommetPrefab, UpperBound, RightBound and EndBound");
    return;
  }
  // Rate divides the wait in GenerateCommets, so 0 must not reach it.
  if (Rate < 1) {
    Log::Error("Commet: Rate must be at least 1 on " + gameObject->Path() + "; using 1");
    Rate = 1;
  }
  StartRoutine("GenerateCommets");
}

Routine Commet::GenerateCommets() {
  for (;;) {
    // The bounds may be gone (or never set, when started by name): the generator stops.
    if (!CommetPrefab || !UpperBound || !RightBound || !EndBound) co_return;
    // Each bound is widened by 100: a RightBound at x = 400 gives 0 to 500.
    const float x = Random::Range(0.0f, RightBound->Position().x + 100);
    const float y = Random::Range(100.0f, UpperBound->Position().y + 100);
    const float z = Random::Range(-100.0f, EndBound->Position().z + 100);
    Destroy(Instantiate(CommetPrefab.Get(), Vector3(x, y, z), Quaternion::Identity(), transform), 3);
    const float rate = static_cast<float>(Rate);
    // At Rate 20 the wait is 0.025 to 0.075 s, 0.05 on average.
    co_await Wait::Seconds(Random::Range(0.5f / rate, 1.5f / rate));
  }
}
