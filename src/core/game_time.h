#pragma once
// Game time of a level: normal (before the start, after a win or a restart, when the level is
// left) or scaled by the stored difficulty factor while it runs.
#include <string_view>

namespace GameTime {
// Physics step length at time scales of 1 and above.
inline constexpr float kPhysicsStep = 0.02f;
// Time scale 1 and the default physics step.
void SetNormal();
// The stored difficulty factor as its readers can use it: above 0. Anything else (0 or below, not a
// number) would stop or reverse game time, forces or time limits for good, so it reads as 1, with
// a warning naming `reader`.
float UsableDifficulty(float stored, std::string_view reader);
}  // namespace GameTime
