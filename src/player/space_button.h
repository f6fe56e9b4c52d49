#pragma once
// The phone's space control: a finger that came down on an on-screen control and stays on one
// asks the panel for an upward push every frame.
#include "platform/core/core.h"

class MobilePanel;

class SpaceButton : public Component {
 public:
  Ref<MobilePanel> mobilePanel;
  bool touchBegin = false;

  void Describe(Fields& f) override;
  void OnUpdate() override;
};
