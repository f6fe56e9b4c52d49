#pragma once
// Keyboard steering: left, right, up held; forward once per press. The arrow keys and a game pad's
// d-pad or left stick steer left and right beside the bound letters; the pad's up flies.
#include <string>

#include "player/player_movement_super.h"

class PlayerMovementPCKeyboard : public PlayerMovementSuper {
 public:
  std::string LeftKey;
  std::string RightKey;
  std::string ForwardKey;
  std::string UpKey;

  // Reads the stored key bindings, lower-cased.
  void GetInputKeys();

  bool IsMoveToLeft() override;
  bool IsMoveToRight() override;
  bool IsMoveForward() override;
  bool IsMoveUpward() override;

  void Describe(Fields& f) override;
  void OnStart() override;
};
