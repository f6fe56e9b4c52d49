#pragma once
// Marks a level page with its number and the page it belongs to; no behaviour of its own.
#include "platform/core/core.h"

class LevelPage : public Component {
 public:
  Ref<SceneObject> ParentPage;
  int page = 1;

  void Describe(Fields& f) override;
};
