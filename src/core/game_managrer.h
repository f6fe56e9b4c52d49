#pragma once
// Hub of one run of a level: progress key, obstacles frozen until the start, time scale by
// difficulty, win and restart (with the 2 s reload). On the "GameManager" object.
#include <optional>
#include <string>
#include <vector>

#include "core/pref_key.h"
#include "platform/core/core.h"

class AudioManager;
class LevelManager;

class GameManagrer : public Component {
 public:
  // The live instance.
  static GameManagrer* singleton;
  Ref<SceneObject> panel;
  Ref<SceneObject> WhiteImage;
  float DelayTime = 2;
  bool FreezeObstaclesTillStart = true;
  bool IsGameStarted = false;
  bool PlayerDestructable = true;
  Ref<Transform> player;
  bool GameHasEnded = false;
  bool IsPhone = false;
  std::string LevelName;
  int levelcategroycode = 0;
  Ref<AudioManager> audio_manager;
  Ref<LevelManager> levelmanager;
  std::vector<Ref<SceneObject>> obstacles;

  // Timing set-up (code 1): contact never kills, a fall respawns.
  void Initialize();
  // Float "Difficulty", default 1.
  float GetDifficulty() const;
  // "started", "normal", or anything else (like "started" without the flag).
  void SetTimeScale(const std::string& mode);
  // Starts the level: time scale, tutorial delay, start sound, obstacles released.
  void GameStart();
  // Ends the run as a win.
  void GameWon();
  // Ends the run: progress record, fade, reload after DelayTime.
  void Restart();
  // Reloads the active scene by name.
  void RestartGame();
  // Whether obstacle contact may kill.
  bool IsPlayerDestructable() const { return PlayerDestructable; }
  // Sets whether obstacle contact may kill.
  void SetPlayerDestructableState(bool value) { PlayerDestructable = value; }
  // Disables the player's movement for `time` seconds.
  void DeprivePlayerControl(float time);
  // Enables the player's movement again.
  void ReturnPlayerControl();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // The key LevelName names.
  std::optional<IntKey> progressKey_;
};
