/*
 * Composes the preference keys that depend on a scene, category or level. The strings are the
 * stored names, so changing a separator or the padding would cut off values already saved.
 */
#include "core/pref_keys.h"

namespace PrefKeys {

IntKey Progress(std::string_view sceneName) {
  if (sceneName == "FinalLevel") return Make<int>("FinalLevelPercent");
  return Make<int>(std::string(sceneName) + "Percent");
}

IntKey CategoryProgress(std::string_view categoryWord, int n) {
  return Make<int>(std::string(categoryWord) + std::to_string(n) + "Percent");
}

IntKey OldProgress(int n) { return Make<int>("Level" + std::string(n <= 9 ? "0" : "") + std::to_string(n) + "Percent"); }

FloatKey TimingRecord(int code, int chapter, int number) {
  // The slashes keep numbers apart: chapter 1 level 12 ends in "1/12", chapter 11 level 2 in
  // "11/2".
  return Make<float>("TimingRecord/" + std::to_string(code) + "/" + std::to_string(chapter) + "/" +
                     std::to_string(number));
}

FloatKey BestTime(const FloatKey& timingRecord) { return Make<float>(timingRecord.Name() + "_BestTime"); }

StringKey TutorialEnabled(std::string_view sceneName) {
  return Make<std::string>("Is" + std::string(sceneName) + "TutorialEnabled");
}

}  // namespace PrefKeys
