#pragma once
// Leaving a level from one of its panels: the next scene starts at normal game time, and a scene
// that cannot be loaded keeps the player where they are.
#include <string_view>

namespace LeaveLevel {
// Normal game time, then loads the scene at `sceneIndex`; when it cannot be loaded, an error naming
// `who` and nothing else. False when nothing is loaded.
bool ToScene(int sceneIndex, std::string_view who);
}  // namespace LeaveLevel
