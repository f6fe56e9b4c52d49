#include "skills/release_skill_touch.h"

#include "platform/input/input.h"

void ReleaseSkillTouch::Describe(Fields& f) { f.Field("skillToggle", skillToggle); }

bool ReleaseSkillTouch::PadSouthPressed() { return Input::GetPadButtonDown(PadButton::A); }

bool ReleaseSkillTouch::TouchReleaseSkill() {
  if (!skillToggle) {
    if (Input::TouchCount() == 0) skillToggle = true;
    return false;
  }
  if (Input::TouchCount() != 2) return false;
  // Two fingers disarm the gesture whether or not they release anything.
  skillToggle = false;
  const float middle = Input::ScreenWidth() * 0.5f;
  const float a = Input::GetTouch(0).position.x;
  const float b = Input::GetTouch(1).position.x;
  // A finger exactly on the middle line is on neither half.
  return (a > middle && b < middle) || (a < middle && b > middle);
}
