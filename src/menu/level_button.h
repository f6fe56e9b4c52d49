#pragma once
// A level button of the level pages: a click loads its level, unless the button's lock shows.
#include "platform/core/core.h"

class LevelButton : public Component {
 public:
  // Scene index of the level it starts (written by the level pages' generation).
  int Level = 0;

  // Nothing while the "Lock" child shows; otherwise the click sound and the level's scene.
  void GoToLevel();

  void Describe(Fields& f) override;
  void OnStart() override;
};
