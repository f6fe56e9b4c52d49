#pragma once
// Death on contact with deadly obstacles, and the death itself.
#include <memory>

#include "platform/core/core.h"

class PlayerMovement;
class AudioManager;
class LevelManager;
class AudioSource;
class AudioClip;

class PlayerCollision : public Component {
 public:
  Ref<PlayerMovement> playerMovement;
  Ref<SceneObject> ExplodeEffect;
  bool Enabled = true;
  Ref<AudioSource> music;
  std::shared_ptr<AudioClip> playercollapse;
  Ref<AudioManager> audio_manager;
  Ref<LevelManager> levelmanager;
  bool IsPlayerDead = false;

  // Kills the player once: statistics, sound, explosion, camera stop, restart.
  void PlayerDeath();
  // Counted-death statistics.
  void UpdateDeathStats();
  // Plays playercollapse on music.
  void PlayCollapseEffect();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnContact(const Contact& contact) override;
};
