/*
 * Sends the player on to the following scene unless the HUD says the level is timed; a missing HUD
 * counts as untimed.
 */
#include "hud/level_complete_ui.h"

#include "core/hub.h"
#include "hud/game_ui.h"
#include "hud/leave_level.h"

void LevelCompleteUI::Describe(Fields& f) { f.Method("RestartGame", &LevelCompleteUI::RestartGame); }

void LevelCompleteUI::RestartGame() {
  const GameUI* hud = Hub::Hud();
  if (hud != nullptr && hud->Timing) return;
  const int current = SceneManager::ActiveSceneIndex();
  // An unknown current index is passed on as -1, which ToScene refuses; adding 1 would load scene
  // 0.
  LeaveLevel::ToScene(current < 0 ? -1 : current + 1, "LevelCompleteUI");
}
