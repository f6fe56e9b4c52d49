#pragma once
// A plain cannon ball: removed clearTime seconds after it is fired.
#include "platform/core/core.h"

class NormalCannonBall : public Component {
 public:
  float clearTime = 10;

  // Destroys the ball's object.
  void DisableCannonBall();

  void Describe(Fields& f) override;
  void OnStart() override;
};
