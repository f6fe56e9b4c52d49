#pragma once
// Game time of a level that is not running at its difficulty: before the start, after a win or a
// restart, and when the level is left.
namespace GameTime {
// Physics step length at time scales of 1 and above.
inline constexpr float kPhysicsStep = 0.02f;
// Time scale 1 and the default physics step.
void SetNormal();
}  // namespace GameTime
