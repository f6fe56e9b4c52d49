/*
 * Ends a run as a win or a loss, with GameHasEnded letting only the first outcome through. OnStart
 * prepares timing levels, recognised by the HUD's Timing flag, then plays the fade and picks the
 * progress key that both outcomes write to. A loss stores progress only if it beats the old value,
 * shows the fade and reloads the scene after DelayTime. Control can be taken from the player for a
 * while by a disable now and a scheduled enable.
 */
#include "core/game_managrer_new.h"

#include <cmath>

#include "camera/camera_follow.h"
#include "core/hub.h"
#include "core/records.h"
#include "hud/game_ui.h"
#include "platform/animation/animation.h"
#include "player/player_collision.h"
#include "player/player_movement.h"

namespace {
void PlayClip(const Ref<SceneObject>& obj, const std::string& clip) {
  if (Animation* anim = obj ? obj->GetComponent<Animation>() : nullptr) anim->Play(clip);
}

PlayerMovement* MovementOf(const Ref<SceneObject>& player) { return player ? player->GetComponent<PlayerMovement>() : nullptr; }
}  // namespace

void GameManagrer_new::Describe(Fields& f) {
  f.Field("panel", panel);
  f.Field("WhiteImage", WhiteImage);
  f.Field("DelayTime", DelayTime);
  f.Field("PlayerDestructable", PlayerDestructable);
  f.Field("player", player);
  f.Field("GameHasEnded", GameHasEnded);
  f.Field("LevelName", LevelName);
  f.Method("GameWon", &GameManagrer_new::GameWon);
  f.Method("Restart", &GameManagrer_new::Restart);
  f.Method("RestartGame", &GameManagrer_new::RestartGame);
  f.Method("SetPlayerDestructableState", &GameManagrer_new::SetPlayerDestructableState);
  f.Method("DeprivePlayerControl", &GameManagrer_new::DeprivePlayerControl);
  f.Method("ReturnPlayerControl", &GameManagrer_new::ReturnPlayerControl);
}

void GameManagrer_new::OnStart() {
  const GameUI* hud = Hub::Hud();
  if (hud && hud->Timing) {
    // player is assigned in this branch alone, so in other levels it must be set from elsewhere
    // for the control methods to work.
    player = SceneObject::FindWithTag("Player");
    if (PlayerCollision* collision = player ? player->GetComponent<PlayerCollision>() : nullptr) collision->Enabled = false;
    if (PlayerMovement* movement = MovementOf(player)) movement->canRespawn = true;
  }
  PlayClip(WhiteImage, "WhiteFadeOut");

  progressKey_ = Records::LevelProgressKey();
  LevelName = progressKey_->Name();
}

void GameManagrer_new::GameWon() {
  if (GameHasEnded) return;
  GameHasEnded = true;
  if (progressKey_) progressKey_->Set(100);
  Log::Info("Game Won");
  if (panel) panel->SetActive(true);
}

void GameManagrer_new::Restart() {
  if (GameHasEnded) return;
  GameHasEnded = true;
  if (CameraFollow* camera = Hub::FollowCamera()) camera->PlayerDead();
  if (WhiteImage) WhiteImage->SetActive(true);
  PlayClip(WhiteImage, "WhiteFadeIn");
  Log::Info("WhiteFadeIn!");
  const GameUI* hud = Hub::Hud();
  // An unset key reads as 0, so a first run is stored only with progress above 0.
  if (hud && progressKey_ && hud->percentage > static_cast<float>(progressKey_->Get(0))) {
    // The integer key takes the floor, so 57.8 over a stored 40 is written as 57.
    progressKey_->Set(static_cast<int>(std::floor(hud->percentage)));
  }
  Invoke("RestartGame", DelayTime);
}

void GameManagrer_new::RestartGame() { SceneManager::LoadScene(SceneManager::ActiveSceneName()); }

void GameManagrer_new::DeprivePlayerControl(float time) {
  PlayerMovement* movement = MovementOf(player);
  // Returning here also skips the scheduled enable, which would have nothing to act on.
  if (!movement) {
    Log::Warning("GameManagrer_new: DeprivePlayerControl without a player");
    return;
  }
  movement->SetEnabled(false);
  Invoke("ReturnPlayerControl", time);
}

void GameManagrer_new::ReturnPlayerControl() {
  if (PlayerMovement* movement = MovementOf(player)) movement->SetEnabled(true);
}
