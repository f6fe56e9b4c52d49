#pragma once
// The statistics page: the total of counted deaths and one count per difficulty, refreshed each
// time the page opens.
#include "platform/core/core.h"
#include "platform/ui/text.h"

class StatisticsDisplay : public Component {
 public:
  Ref<Text> TotalDeathNumDisplay;
  Ref<Text> EasyDeathNumDisplay;
  Ref<Text> NormalDeathNumDisplay;
  Ref<Text> HardDeathNumDisplay;
  Ref<Text> HellDeathNumDisplay;

  // Finds the five texts by their object names below this one and writes the counters.
  void UpdateStatsDisplay();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnEnable() override;
};
