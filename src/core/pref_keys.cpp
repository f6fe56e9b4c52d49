#include "core/pref_keys.h"

#include <cmath>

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

void CountDeath(int levelChapter, int levelNumber) {
  const int i = static_cast<int>(Prefs::GetFloat(DifficultyRawdata, 1));
  static constexpr std::string_view perDifficulty[] = {EasyDeathNum, NormalDeathNum, HardDeathNum, HellDeathNum};
  if (i >= 0 && i <= 3) Prefs::SetInt(perDifficulty[i], Prefs::GetInt(perDifficulty[i], 0) + 1);
  Prefs::SetInt(TotalDeathNum, Prefs::GetInt(HellDeathNum, 0) + Prefs::GetInt(HardDeathNum, 0) +
                                   Prefs::GetInt(NormalDeathNum, 0) + Prefs::GetInt(EasyDeathNum, 0));
  // The first three levels of chapter 1 bring no advert closer.
  if (!(levelChapter == 1 && levelNumber <= 3)) Prefs::SetInt(AdvDeathNum, Prefs::GetInt(AdvDeathNum, 0) + 1);
}

void UpdateProgress(std::string_view key, float percent) {
  if (!std::isfinite(percent)) return;
  const int stored = Prefs::GetInt(key, 0);
  if (percent > static_cast<float>(stored)) {
    Prefs::SetInt(key, static_cast<int>(std::floor(Mathf::Clamp(percent, 0.0f, 100.0f))));
  }
}

}  // namespace PrefKeys
