#include "hud/leave_level.h"

#include <string>

#include "core/game_time.h"
#include "platform/core/core.h"

bool LeaveLevel::ToScene(int sceneIndex, std::string_view who) {
  if (sceneIndex < 0 || !SceneManager::CanLoadScene(sceneIndex)) {
    Log::Error(std::string(who) + ": the scene of index " + std::to_string(sceneIndex) + " cannot be loaded; staying in this level");
    return false;
  }
  // A run paused behind the panel would otherwise start the next scene frozen.
  GameTime::SetNormal();
  SceneManager::LoadScene(sceneIndex);
  return true;
}
