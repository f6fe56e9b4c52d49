#pragma once
// The tutorial panel's no-more-hints button: this level's tutorial goes for good, and the panel
// goes now.
#include "platform/core/core.h"

class SetTutorialLocalConfig : public Component {
 public:
  void Describe(Fields& f) override;
  void NoMoreHintOnThisLevel();
};
