/*
 * Polls both inputs each frame and passes a press to the HUD; while a widget uses the keyboard,
 * the pad button is ignored too.
 */
#include "hud/restart_key.h"

#include "core/hub.h"
#include "hud/game_ui.h"

void RestartKey::OnUpdate() {
  // A text field takes Backspace for itself.
  if (Input::IsWidgetUsingKeyboard()) return;
  if (!Input::GetKeyDown(kKey) && !Input::GetPadButtonDown(kPadButton)) return;
  GameUI* hud = Hub::Hud();
  if (!hud) {
    Log::Warning("RestartKey: no HUD to restart with");
    return;
  }
  hud->Restart();
}
