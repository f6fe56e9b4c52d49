#include "platform/ui/pad_navigation.h"

#include <cmath>

#include "platform/input/input.h"

namespace {
// The direction the d-pad or stick points in, as a command; -1 when it rests. The steering axes
// already put the d-pad first and count the stick from halfway.
int HeldDirection() {
  const float x = Input::GetAxisRaw("Pad Horizontal");
  const float y = Input::GetAxisRaw("Pad Vertical");
  if (x == 0 && y == 0) return -1;
  // A diagonal goes the way the stick leans further.
  if (std::abs(Input::GetAxis("Pad Vertical")) > std::abs(Input::GetAxis("Pad Horizontal")) || x == 0) {
    return static_cast<int>(y > 0 ? NavCommand::Up : NavCommand::Down);
  }
  return static_cast<int>(x > 0 ? NavCommand::Right : NavCommand::Left);
}
}  // namespace

NavCommands PadNavigation::Read(float realDt) {
  NavCommands out;
  if (Input::GetPadButtonDown(PadButton::A)) out.Add(NavCommand::Submit);
  if (Input::GetPadButtonDown(PadButton::B) || Input::GetPadButtonDown(PadButton::Back)) out.Add(NavCommand::Cancel);
  const int direction = HeldDirection();
  if (direction != held_) {
    held_ = direction;
    repeatIn_ = KeyboardNavigation::kRepeatDelay;
    if (direction >= 0) out.Add(static_cast<NavCommand>(direction));
  } else if (held_ >= 0) {
    repeatIn_ -= realDt;
    if (repeatIn_ <= 0) {
      out.Add(static_cast<NavCommand>(held_));
      repeatIn_ += KeyboardNavigation::kRepeatInterval;
      if (repeatIn_ <= 0) repeatIn_ = KeyboardNavigation::kRepeatInterval;
    }
  }
  return out;
}
