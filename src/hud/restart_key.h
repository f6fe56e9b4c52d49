#pragma once
// Backspace, or a pad's Back button, restarts the level at once, as the pause panel's restart
// does: no death counted, no progress stored. No key binding may take these (ControlKeySetting
// refuses them).
#include "platform/core/core.h"
#include "platform/input/input.h"

class RestartKey : public Component {
 public:
  static constexpr KeyCode kKey = KeyCode::Backspace;
  static constexpr PadButton kPadButton = PadButton::Back;

  void OnUpdate() override;
};
