#include "player/space_button.h"

#include "platform/input/input.h"
#include "player/mobile_panel.h"

void SpaceButton::Describe(Fields& f) {
  f.Field("mobilePanel", mobilePanel);
  f.Field("touchBegin", touchBegin);
}

void SpaceButton::OnUpdate() {
  if (Input::TouchCount() == 0) {
    touchBegin = false;
    return;
  }
  const Touch first = Input::GetTouch(0);
  if (!touchBegin) {
    // Only a finger that comes down here counts; one that slides on from the course does not.
    if (first.phase != TouchPhase::Began) return;
    touchBegin = true;
  }
  // Any control under the finger keeps the stream going, not only this one.
  if (Input::IsPointerOverWidget(first.fingerId)) {
    if (MobilePanel* panel = mobilePanel.Get()) panel->MoveUp();
  } else {
    touchBegin = false;
  }
}
