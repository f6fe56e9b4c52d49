#pragma once
// A pick-up's trigger: the player touching it takes the buff named by the trigger's parent object
// ("Buff_Jumping" and so on). The pick-up stays and can be touched again.
#include "platform/core/core.h"

class SkillGetting : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};
