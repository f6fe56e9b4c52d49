#pragma once
// The player's reduce-motion switch, as every effect of ours reads it: on, they hold still.
namespace MotionSetting {
bool Reduced();
}  // namespace MotionSetting
