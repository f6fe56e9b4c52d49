#pragma once
// A reduced game manager a scene may carry instead of GameManagrer: the same win and restart, but
// no singleton slot, no time scale, no obstacle freezing, no start and no sounds; a restart stores
// the HUD's progress as it is, without clamping it to 0..100.
#include <optional>
#include <string>

#include "core/pref_key.h"
#include "platform/core/core.h"

class GameManagrer_new : public Component {
 public:
  Ref<SceneObject> panel;
  Ref<SceneObject> WhiteImage;
  float DelayTime = 2;
  bool PlayerDestructable = true;
  Ref<SceneObject> player;
  bool GameHasEnded = false;
  std::string LevelName;

  void GameWon();
  void Restart();
  void RestartGame();
  bool IsPlayerDestructable() const { return PlayerDestructable; }
  void SetPlayerDestructableState(bool value) { PlayerDestructable = value; }
  // Disables the PlayerMovement of `player` for `time` seconds.
  void DeprivePlayerControl(float time);
  void ReturnPlayerControl();

  void Describe(Fields& f) override;
  void OnStart() override;

 private:
  std::optional<IntKey> progressKey_;
};
