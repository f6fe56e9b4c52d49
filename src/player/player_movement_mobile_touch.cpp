/*
 * Reads steering from the touches on the screen. GetTouchOperation reduces all current touches to
 * one horizontal and one vertical direction, and the left, right and upward tests each ask it
 * afresh, so no touch state is kept between them. Only the forward burst has memory, in
 * acclerateToggle.
 */
#include "player/player_movement_mobile_touch.h"

#include <cmath>

#include "core/hub.h"
#include "core/level_manager.h"
#include "platform/input/input.h"

int PlayerMovementMobileTouch::LevelCodeNow() {
  const LevelManager* level = Hub::OnGameManager<LevelManager>();
  return level ? level->LevelCategoryCode : -1;
}

void PlayerMovementMobileTouch::Describe(Fields& f) {
  PlayerMovementSuper::Describe(f);
  f.Field("acclerateToggle", acclerateToggle);
}

void PlayerMovementMobileTouch::OnCreate() {
  // A side force of 300 becomes 100, and 400 on category 3.
  SideForce = SideForce / 3;
  if (LevelCodeNow() == 3) SideForce = SideForce * 4;
}

// The result depends on the order of the touches: left then right gives 0, and a further left
// gives -1 again. A touch in the top band cannot set a direction but can still cancel one.
std::pair<int, int> PlayerMovementMobileTouch::GetTouchOperation(const std::string& /*mode*/) {
  const float width = static_cast<float>(Input::ScreenWidth());
  const float height = static_cast<float>(Input::ScreenHeight());
  const float cx = width * 0.5f, cy = height * 0.5f;
  int h = 0, v = 0;
  for (const Touch& t : Input::Touches()) {
    const float x = t.position.x, y = t.position.y;
    // Touches on both sides cancel; a later one may set the value again.
    if (h == -1 && x > cx) h = 0;
    else if (h == 1 && x <= cx) h = 0;
    else if (h == 0 && !(y - cy > (height - cy) * upLimitFactorOfTouch)) h = x > cx ? 1 : -1;

    if (v == -1 && y > cy) v = 0;
    else if (v == 1 && y <= cy) v = 0;
    else if (v == 0) v = y > cy ? 1 : -1;
  }
  return {h, v};
}

float PlayerMovementMobileTouch::ConvertToForceIndex(float force) {
  // Sensitivity 4 and difficulty 2 give 8 × force / 2, four times the force. Difficulty must not
  // be 0, nor sensitivity negative.
  return std::pow(sensitivity, 1.5f) * force / difficulty;
}

bool PlayerMovementMobileTouch::IsMoveToLeft() { return GetTouchOperation().first == -1; }
bool PlayerMovementMobileTouch::IsMoveToRight() { return GetTouchOperation().first == 1; }
bool PlayerMovementMobileTouch::IsMoveUpward() { return GetTouchOperation().second == 1; }

bool PlayerMovementMobileTouch::IsMoveForward() {
  if (acclerateToggle) {
    // Exactly three touches count; four do not fire the burst.
    if (Input::TouchCount() != 3) return false;
    acclerateToggle = false;
    return true;
  }
  if (Input::TouchCount() <= 1) acclerateToggle = true;
  return false;
}
