#include "core/start_line.h"

#include "core/optional_components.h"
#include "hud/game_ui.h"
#include "platform/physics/collider.h"

void StartLine::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  GameUI* hud = FindObjectOfType<GameUI>();
  if (!hud || !hud->score) return;
  hud->score->text = OptionalComponents::ChangableText("startdisplay");
}

void StartLine::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (GameUI* hud = FindObjectOfType<GameUI>()) hud->enableText = true;
  if (Component* clone = OptionalComponents::InScene("Clone")) clone->CallMethod("AppearClone");
}
