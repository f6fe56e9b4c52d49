#pragma once
// Game pad commands for the widgets, fed through the navigation command seam: the d-pad or the
// left stick moves the focus (held, it repeats as a held arrow does), the south button ("a")
// uses the focused widget, "b" and "back" cancel.
#include "platform/ui/navigation_input.h"

class PadNavigation {
 public:
  // This frame's commands; `realDt` is the frame's unscaled time.
  NavCommands Read(float realDt);

 private:
  int held_ = -1;  // the held direction's command, -1 for none
  float repeatIn_ = 0;
};
