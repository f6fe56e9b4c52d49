/*
 * Fills the five death counters of the statistics page from the stored preferences. The texts are
 * looked up by object name at each refresh, so references set earlier in the fields are replaced.
 * Creation and enabling run the same refresh, which lets a reopened page show counts that changed
 * meanwhile.
 */
#include "menu/statistics_display.h"

#include "core/pref_keys.h"

namespace {
// The first object of that name below `root` (depth first, inactive ones too).
SceneObject* Below(const SceneObject& root, std::string_view name) {
  // A child's own name is tested before its subtree, and that subtree before the next sibling;
  // root itself is not tested.
  for (const Transform* child : root.transform.Children()) {
    if (child->Owner()->Name() == name) return child->Owner();
    if (SceneObject* found = Below(*child->Owner(), name)) return found;
  }
  return nullptr;
}
}  // namespace

void StatisticsDisplay::Describe(Fields& f) {
  f.Field("TotalDeathNumDisplay", TotalDeathNumDisplay);
  f.Field("EasyDeathNumDisplay", EasyDeathNumDisplay);
  f.Field("NormalDeathNumDisplay", NormalDeathNumDisplay);
  f.Field("HardDeathNumDisplay", HardDeathNumDisplay);
  f.Field("HellDeathNumDisplay", HellDeathNumDisplay);
  f.Method("UpdateStatsDisplay", &StatisticsDisplay::UpdateStatsDisplay);
}

void StatisticsDisplay::OnCreate() { UpdateStatsDisplay(); }

void StatisticsDisplay::OnEnable() { UpdateStatsDisplay(); }

void StatisticsDisplay::UpdateStatsDisplay() {
  const struct {
    // A reference to the member, so the assignment in the loop updates the component's own field.
    Ref<Text>& display;
    const char* child;
    const IntKey& counter;
  } rows[] = {
      {TotalDeathNumDisplay, "DeathNumDisplay", PrefKeys::TotalDeathNum},
      {EasyDeathNumDisplay, "DeathNumDisplayEasy", PrefKeys::EasyDeathNum},
      {NormalDeathNumDisplay, "DeathNumDisplayNormal", PrefKeys::NormalDeathNum},
      {HardDeathNumDisplay, "DeathNumDisplayHard", PrefKeys::HardDeathNum},
      {HellDeathNumDisplay, "DeathNumDisplayHell", PrefKeys::HellDeathNum},
  };
  for (const auto& row : rows) {
    SceneObject* obj = Below(*gameObject, row.child);
    // An object that is missing or has no Text clears the field; that row is skipped and the
    // others are still written.
    row.display = obj ? obj->GetComponent<Text>() : nullptr;
    if (!row.display) {
      Log::Warning(std::string("StatisticsDisplay: no text \"") + row.child + "\" below " + gameObject->Path());
      continue;
    }
    row.display->text = std::to_string(row.counter.Get(0));
  }
}
