#pragma once
// The phone's skill gesture, shared by the skill holder and the skills that take a second
// command (dive, fire): two fingers at once, one on each half of the screen. Each instance keeps
// its own arming flag, so one gesture counts once per instance and all fingers must lift before
// the next. A game pad's south button stands for the keys.
#include "platform/core/core.h"

class ReleaseSkillTouch : public Component {
 public:
  bool skillToggle = true;  // armed

  // True once per two-finger gesture whose fingers lie on opposite halves of the screen; call it
  // once a frame.
  bool TouchReleaseSkill();
  // A game pad's south button went down this frame: it releases the skill, and dives and fires,
  // as the keys do.
  static bool PadSouthPressed();

  void Describe(Fields& f) override;
};
