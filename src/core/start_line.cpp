/*
 * The player's entry writes the start text into the HUD score, if there is one; the exit sets
 * enableText and then runs CallFirst on the AppearClone slot.
 */
#include "core/start_line.h"

#include "core/hub.h"
#include "core/level_slots.h"
#include "hud/game_ui.h"
#include "platform/physics/collider.h"

void StartLine::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  GameUI* hud = Hub::Hud();
  if (!hud || !hud->score) return;
  hud->score->text = Hub::ShownText("startdisplay");
}

void StartLine::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (GameUI* hud = Hub::Hud()) hud->enableText = true;
  LevelSlots::AppearClone.CallFirst();
}
