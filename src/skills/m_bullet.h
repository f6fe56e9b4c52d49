#pragma once
// The sandbox's bullet: gone 10 s after it is made, or a second after it touches anything but
// the player.
#include "platform/core/core.h"

class M_bullet : public Component {
 public:
  void OnEnable() override;
  void OnContact(const Contact& contact) override;
};
