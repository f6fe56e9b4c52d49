/*
 * Sets the time scale and physics step together, and screens stored difficulty factors before use.
 */
#include "core/game_time.h"

#include <string>

#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/math/format.h"

void GameTime::SetNormal() {
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(kPhysicsStep);
}

float GameTime::UsableDifficulty(float stored, std::string_view reader) {
  // NaN compares false with 0, so it falls through to 1 as well.
  if (stored > 0) return stored;
  Log::Warning(std::string(reader) + ": stored Difficulty " + FloatToString(stored) + " is not a positive number; using 1");
  return 1;
}
