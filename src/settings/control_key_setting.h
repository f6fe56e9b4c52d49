#pragma once
// The key-binding page: four actions (left, right, skill, fly) bound to letter keys. Switching an
// action's toggle on makes the page wait for a letter; a letter bound to another action is
// ignored and the page keeps waiting.
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

class ControlKeySetting : public Component {
 public:
  Ref<Text> LeftKeyText;
  Ref<Text> RightKeyText;
  Ref<Text> SkillKeyText;
  Ref<Text> FlyKeyText;
  Ref<Toggle> LeftKeyToggle;
  Ref<Toggle> RightKeyToggle;
  Ref<Toggle> SkillKeyToggle;
  Ref<Toggle> FlyKeyToggle;
  // Not used by the code.
  std::vector<Ref<Toggle>> ToggleGroup;
  // The key names a binding may take, upper-case.
  std::string ABC = "QWERTYUIOPASDFGHJKLZXCVBNM";

  // Each text shows its stored key, upper-case.
  void Initialize();
  // Stores "A", "D", "J", "K", then Initialize.
  void ResetToDefault();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  // The first letter of ABC that went down this frame, in key-code order; empty when none did.
  std::string PressedLetter() const;
  // Binds `letter` to the first waiting action whose letter it is not already another's.
  void Bind(const std::string& letter);
  // At most one toggle stays on: left, then right, skill, fly.
  void ExcludeToggles();
};
