#pragma once
// A bar along the top of the HUD that fills with the run's progress (the HUD's percentage), with
// the level's best progress, as stored when the level loaded, marked on it.
#include "platform/core/core.h"

class RectTransform;

class ProgressBar : public Component {
 public:
  Ref<RectTransform> fill;      // stretched from the bar's left edge to the progress
  Ref<RectTransform> bestMark;  // anchored at the best progress; hidden while there is none

  // The best progress marked, 0 to 100 (0: none).
  int Best() const { return best_; }

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  int best_ = 0;
};
