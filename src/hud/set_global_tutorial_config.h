#pragma once
// The settings' tutorial switch: on, levels show their tutorials; off, none does.
#include "platform/core/core.h"
#include "platform/ui/toggle.h"

class SetGlobalTutorialConfig : public Component {
 public:
  // The toggle on the child "TutorialToggle-new".
  Ref<Toggle> tutorialToggle;

  void Describe(Fields& f) override;
  void OnCreate() override;

  // The toggle shows the stored switch.
  void ReloadConfig();
  // Stores the toggle's state.
  void SetConfig();
};
