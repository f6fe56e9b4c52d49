#include "core/pref_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/mathf.h"
#include "platform/prefs/prefs.h"

namespace PrefKeys {

std::string ProgressKey(std::string_view sceneName) {
  if (sceneName == "FinalLevel") return "FinalLevelPercent";
  return std::string(sceneName) + "Percent";
}

std::string TutorialEnabledKey(std::string_view sceneName) {
  return "Is" + std::string(sceneName) + "TutorialEnabled";
}

std::string TimingRecordKey(int code, int chapter, int number) {
  return "TimingRecord/" + std::to_string(code) + "/" + std::to_string(chapter) + "/" + std::to_string(number);
}

namespace {
// Counters stop at the int limits rather than wrapping round.
int Saturated(std::int64_t n) {
  return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void AddOne(std::string_view counter) { Prefs::SetInt(counter, Saturated(std::int64_t{Prefs::GetInt(counter, 0)} + 1)); }
}  // namespace

void CountDeath(int levelChapter, int levelNumber) {
  // Cut to an int; a value no int can hold (or not a number) is no difficulty index either.
  const float raw = Prefs::GetFloat(DifficultyRawdata, 1);
  const int i = raw > -1 && raw < 4 ? static_cast<int>(raw) : -1;
  static constexpr std::string_view perDifficulty[] = {EasyDeathNum, NormalDeathNum, HardDeathNum, HellDeathNum};
  if (i >= 0 && i <= 3) AddOne(perDifficulty[i]);
  std::int64_t total = 0;
  for (std::string_view counter : {HellDeathNum, HardDeathNum, NormalDeathNum, EasyDeathNum}) total += Prefs::GetInt(counter, 0);
  Prefs::SetInt(TotalDeathNum, Saturated(total));
  // The first three levels of chapter 1 bring no advert closer.
  if (!(levelChapter == 1 && levelNumber <= 3)) AddOne(AdvDeathNum);
}

void UpdateProgress(std::string_view key, float percent) {
  if (!std::isfinite(percent)) return;
  const int stored = Prefs::GetInt(key, 0);
  if (percent > static_cast<float>(stored)) {
    Prefs::SetInt(key, static_cast<int>(std::floor(Mathf::Clamp(percent, 0.0f, 100.0f))));
  }
}

}  // namespace PrefKeys
