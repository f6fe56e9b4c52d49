#pragma once
// The level-complete panel's control: on to the next level in the scene list. Timed levels go on
// from their timing-result panel instead, so there it does nothing.
#include "platform/core/core.h"

class LevelCompleteUI : public Component {
 public:
  void Describe(Fields& f) override;
  // Loads the scene after this one, unless the level is timed.
  void RestartGame();
};
