#pragma once
// The in-level HUD: ready and level texts, progress or countdown, time-out, the pause panel and
// the moves to the next level, the menu or a restart.
#include <optional>
#include <string>

#include "platform/core/core.h"
#include "platform/ui/text.h"

class LevelManager;

class GameUI : public Component {
 public:
  Ref<SceneObject> Player;
  // Main status text: ready, start, progress, countdown or time-out.
  Ref<Text> score;
  Ref<Text> LevelText;
  Ref<SceneObject> StartPanel;
  Ref<SceneObject> PausedPanel;
  Ref<Transform> StartLine;
  Ref<Transform> EndLine;
  // Key of this level's last finishing time ("TimingRecord/code/chapter/number").
  std::string PrefName;
  // Timing-result panel, shown 3 s after a timed finish.
  Ref<SceneObject> TimerDisplay;
  float Limited_Time = 0;
  bool Timing = false;
  // The progress or countdown text is live.
  bool enableText = false;
  int level = 0;
  // Progress through the course in percent; not clamped.
  float percentage = 0;
  float distance = 0;
  bool IsPhone = false;
  float timepassed = 0;
  bool recorded = false;
  // Text dictionary, tutorials and adverts live on the "GameManager" object when a scene has them.
  Ref<Component> textmanager;
  Ref<LevelManager> levelmanager;
  Ref<SceneObject> gamemanager;
  Ref<Component> advertiseManager;
  Ref<Component> tutorialManager;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // Hides the start panel (and shows the pause button on phones).
  void StartGame();
  // Stops game time and shows the pause panel.
  void GamePaused();
  // Hides the pause panel and gives back the time scale and physics step of the paused run (time
  // scale 1 when there was none).
  void ContinueGame();
  // Time scale 1 and back to the menu scene.
  void ReturnToMenu();
  // Hides the pause panel, normal game time, then reloads the level through the game manager.
  void Restart();
  // Shows the timing-result panel.
  void DisplayScore();
  // Loads the scene after this one in the scene list.
  void NextLevel();

 private:
  struct PausedTime {
    float scale;
    float physicsStep;
  };
  // Game time of the run when the pause was entered; continue gives it back.
  std::optional<PausedTime> timeBeforePause_;
};
