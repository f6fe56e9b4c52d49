#pragma once
// Touch steering: the left or right half of the screen steers sideways, the upper or lower half
// flies up or down on space courses, three fingers give one forward burst.
#include <utility>

#include "player/player_movement_super.h"

class PlayerMovementMobileTouch : public PlayerMovementSuper {
 public:
  // Touches above centre + this × (height − centre), the top tenth, do not steer sideways.
  static constexpr float upLimitFactorOfTouch = 0.8f;
  // Armed for a three-finger burst.
  bool acclerateToggle = true;

  // (horizontal, vertical), each -1, 0 or 1, from this frame's touches; `mode` is not used.
  static std::pair<int, int> GetTouchOperation(const std::string& mode = "");

  // sensitivity^1.5 × force / difficulty.
  float ConvertToForceIndex(float force) override;
  bool IsMoveToLeft() override;
  bool IsMoveToRight() override;
  // Once per three-finger touch; the fingers must come back to one or none before the next.
  bool IsMoveForward() override;
  bool IsMoveUpward() override;

  void Describe(Fields& f) override;
  void OnCreate() override;

 protected:
  // The level's category code, before the first frame has read it (-1 without a level).
  static int LevelCodeNow();
};
