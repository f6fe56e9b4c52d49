/*
 * Disables the player's PlayerMovement_New at creation and enables it again once J is pressed.
 * OnUpdate records the press and OnPhysicsStep consumes it, so the release happens on a physics
 * step; after that GameStarted makes further presses irrelevant.
 */
#include "core/game_manager_ver2.h"

#include "core/player_movement_new.h"
#include "platform/input/input.h"

namespace {
PlayerMovement_New* MovementOf(const Ref<SceneObject>& player) {
  return player ? player->GetComponent<PlayerMovement_New>() : nullptr;
}
}  // namespace

void GameManager_Ver2::Describe(Fields& f) {
  f.Field("player", player);
  f.Field("GameStarted", GameStarted);
}

void GameManager_Ver2::OnCreate() {
  player = SceneObject::FindWithTag("Player");
  if (PlayerMovement_New* movement = MovementOf(player)) {
    movement->SetEnabled(false);
  } else {
    Log::Warning("GameManager_Ver2: no Player with a PlayerMovement_New to hold");
  }
}

void GameManager_Ver2::OnUpdate() {
  if (Input::GetKeyDown("j")) startPressed_ = true;
}

void GameManager_Ver2::OnPhysicsStep() {
  if (GameStarted) return;
  // Either the remembered press or one reported during this step starts the game.
  if (!startPressed_ && !Input::GetKeyDown("j")) return;
  startPressed_ = false;
  GameStarted = true;
  if (PlayerMovement_New* movement = MovementOf(player)) movement->SetEnabled(true);
}
