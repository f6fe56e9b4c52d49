#include "player/player_collision.h"

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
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
  if (GameManagrer::singleton && GameManagrer::singleton->gameObject) {
    audio_manager = GameManagrer::singleton->gameObject->GetComponent<AudioManager>();
  }
  SceneObject* hub = SceneObject::Find("GameManager");
  levelmanager = hub ? hub->GetComponent<LevelManager>() : nullptr;
}

void PlayerCollision::OnContact(const Contact& contact) {
  if (!Enabled) return;
  if (contact.tag != "Obstacle" && contact.tag != "NonFreezingObstacle") return;
  GameManagrer* gm = GameManagrer::singleton;
  const bool shielded = gm && !gm->PlayerDestructable;
  if (shielded || Prefs::GetInt(PrefKeys::Immortal, 0) != 0 || (levelmanager && levelmanager->IsTiming())) {
    if (audio_manager) audio_manager->PlayPlayerCollapseEffect();
    return;
  }
  PlayerDeath();
}

void PlayerCollision::PlayerDeath() {
  if (IsPlayerDead) return;
  // Set first so that anything the death itself sets off cannot kill a second time.
  IsPlayerDead = true;
  UpdateDeathStats();
  if (audio_manager) audio_manager->PlayEffect(audio_manager->playercollapse);
  if (playerMovement) playerMovement->SetEnabled(false);
  if (ExplodeEffect) Instantiate(ExplodeEffect.Get(), transform->Position(), Quaternion::Identity());
  gameObject->SetActive(false);
  if (CameraFollow* camera = FindObjectOfType<CameraFollow>()) camera->Cease(Vector3(0, 0, 0.1f));
  if (GameManagrer* gm = FindObjectOfType<GameManagrer>()) gm->Restart();
}

void PlayerCollision::UpdateDeathStats() {
  PrefKeys::CountDeath(levelmanager ? levelmanager->LevelChapter : 0, levelmanager ? levelmanager->LevelNumber : 0);
}

void PlayerCollision::PlayCollapseEffect() {
  if (!music) return;
  music->clip = playercollapse;
  music->Play();
}
