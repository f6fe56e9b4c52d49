/*
 * Turns contact with tagged obstacles into a single player death. OnContact sorts out harmless
 * contacts and passes the rest to PlayerDeath, which may also be called directly and then skips
 * those checks. PlayerDeath counts the death, stops the body and camera, and ends by asking the
 * game manager for a restart.
 */
#include "player/player_collision.h"

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/records.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/contact.h"
#include "player/player_movement.h"

void PlayerCollision::Describe(Fields& f) {
  f.Field("playerMovement", playerMovement);
  f.Field("ExplodeEffect", ExplodeEffect);
  f.Field("Enabled", Enabled);
  f.Field("music", music);
  f.Field("playercollapse", playercollapse);
  f.Field("IsPlayerDead", IsPlayerDead);
  f.Method("PlayerDeath", &PlayerCollision::PlayerDeath);
  f.Method("UpdateDeathStats", &PlayerCollision::UpdateDeathStats);
  f.Method("PlayCollapseEffect", &PlayerCollision::PlayCollapseEffect);
}

void PlayerCollision::OnStart() {
  audio_manager = Hub::Audio();
  levelmanager = Hub::OnGameManager<LevelManager>();
}

void PlayerCollision::OnContact(const Contact& contact) {
  // Enabled guards contacts only; a direct call of PlayerDeath ignores it.
  if (!Enabled) return;
  if (contact.tag != "Obstacle" && contact.tag != "NonFreezingObstacle") return;
  GameManagrer* gm = Hub::GameManager();
  const bool shielded = gm && !gm->PlayerDestructable;
  // A shielded or immortal player, or one on a timed course, survives with just the sound. A
  // missing game manager means no shield, and a missing level manager means not timed.
  if (shielded || PrefKeys::Immortal.Get(0) != 0 || (levelmanager && levelmanager->IsTiming())) {
    if (audio_manager) audio_manager->PlayPlayerCollapseEffect();
    return;
  }
  PlayerDeath();
}

void PlayerCollision::PlayerDeath() {
  if (IsPlayerDead) return;
  // Set first so that anything the death itself sets off cannot kill a second time.
  IsPlayerDead = true;
  // A kill after a win (a time-out, a black hole) or during a restart is not a death.
  GameManagrer* gm = Hub::GameManager();
  // Has to be decided before Restart below, which ends the run itself and would make a real death
  // look like one after the end.
  if (!(gm && gm->GameHasEnded)) UpdateDeathStats();
  if (audio_manager) audio_manager->PlayEffect(audio_manager->playercollapse);
  if (playerMovement) playerMovement->SetEnabled(false);
  if (ExplodeEffect) Instantiate(ExplodeEffect.Get(), transform->Position(), Quaternion::Identity());
  gameObject->SetActive(false);
  if (CameraFollow* camera = Hub::FollowCamera()) camera->Cease(Vector3(0, 0, 0.1f));
  if (gm) gm->Restart();
}

void PlayerCollision::UpdateDeathStats() {
  // Without a level manager the death is counted under chapter 0, level 0.
  Records::CountDeath(levelmanager ? levelmanager->LevelChapter : 0, levelmanager ? levelmanager->LevelNumber : 0);
}

void PlayerCollision::PlayCollapseEffect() {
  if (!music) return;
  music->clip = playercollapse;
  music->Play();
}
