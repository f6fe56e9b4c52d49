#pragma once
// Closing screen after the last level: exit button after a click or a key, back to the menu.
#include "platform/core/core.h"

class EndOfLevel : public Component {
 public:
  Ref<SceneObject> ExitButton;

  // Loads scene index 1 (the menu).
  void GoToHome();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
