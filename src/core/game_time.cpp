#include "core/game_time.h"

#include "platform/core/time.h"

void GameTime::SetNormal() {
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(kPhysicsStep);
}
