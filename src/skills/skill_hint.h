#pragma once
// A line of the level's HUD that tells what the held buff does and which keys use it: the bound
// skill key releases it, J dives and fires (on a phone: the two-finger gesture). Empty while the
// player holds none. The texts are the dictionary's "SkillHint" + state keys.
#include <string>

#include "platform/core/core.h"

class Skills;
class Text;

class SkillHint : public Component {
 public:
  Ref<Text> hint;  // the text it writes (default: the one on its own object)
  Ref<Skills> skills;
  std::string shownState;  // the state the text was written for

  // The dictionary key of a state's hint; empty for "normal" and unknown states.
  static std::string KeyOf(const std::string& state);

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
