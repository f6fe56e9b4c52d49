#pragma once
// Keyboard steering: left, right, up held; forward once per press.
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
