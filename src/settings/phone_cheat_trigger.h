#pragma once
// A hidden object of the 3D menu: tapped in its place of the tapping order, it counts towards
// unlocking the test page; tapped out of order, the count starts again.
#include "platform/core/core.h"

class CheatingSettings;

class PhoneCheatTrigger : public Component {
 public:
  // This object's place in the tapping order, from 0.
  int CheatID = 0;
  Ref<CheatingSettings> cheatsetting;

  // A tap on this object (the menu's InputManager sends it).
  void Action();

  void Describe(Fields& f) override;
  void OnStart() override;
};
