#include "core/records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/pref_keys.h"
#include "platform/core/core.h"

namespace {
// Counters stop at the int limits rather than wrapping round.
int Saturated(std::int64_t n) {
  return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void AddOne(const IntKey& counter) { counter.Set(Saturated(std::int64_t{counter.Get(0)} + 1)); }
}  // namespace

void Records::CountDeath(int levelChapter, int levelNumber) {
  using namespace PrefKeys;
  // Cut to an int; a value no int can hold (or not a number) is no difficulty index either.
  const float raw = DifficultyRawdata.Get(1);
  const int i = raw > -1 && raw < 4 ? static_cast<int>(raw) : -1;
  const IntKey* perDifficulty[] = {&EasyDeathNum, &NormalDeathNum, &HardDeathNum, &HellDeathNum};
  if (i >= 0 && i <= 3) AddOne(*perDifficulty[i]);
  std::int64_t total = 0;
  for (const IntKey* counter : {&HellDeathNum, &HardDeathNum, &NormalDeathNum, &EasyDeathNum}) total += counter->Get(0);
  TotalDeathNum.Set(Saturated(total));
  // The first three levels of chapter 1 bring no advert closer.
  if (!(levelChapter == 1 && levelNumber <= 3)) AddOne(AdvDeathNum);
}

bool Records::UpdateProgress(const IntKey& key, float percent) {
  if (!std::isfinite(percent)) return false;
  const int stored = key.Get(0);
  if (!(percent > static_cast<float>(stored))) return false;
  const int best = static_cast<int>(std::floor(Mathf::Clamp(percent, 0.0f, 100.0f)));
  key.Set(best);
  return best > stored;
}

IntKey Records::LevelProgressKey() {
  const std::string scene = SceneManager::ActiveSceneName();
  IntKey key = PrefKeys::Progress(scene);
  if (scene != "FinalLevel") {
    Log::Info("We are now playing level " + key.Name());
  } else {
    Log::Info("This is it! The final level!");
  }
  return key;
}
