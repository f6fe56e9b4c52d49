#pragma once
// The timing-result panel of a timed level: this run's time, the best time of the level (the
// lowest), a new-record label, and the buttons home and retry. Its work is done the first time
// the HUD shows the panel.
#include <string>

#include "platform/core/core.h"
#include "platform/ui/text.h"

class TimerDisplay : public Component {
 public:
  Ref<Text> ScoreText;
  // Enabled for a new best time, disabled otherwise.
  Ref<Text> NewRecord;
  Ref<Text> BestTime;
  // This run's time in seconds, read from the HUD's record key.
  float FinalTime = 0;
  // The HUD's key of the last finishing time, and the key of the best time (+ "_BestTime").
  std::string prefName;
  std::string bestTimeName;

  void Describe(Fields& f) override;
  void OnStart() override;

  // The menu (scene index 1).
  void GoToHome();
  // This level again.
  void Retry();
};
