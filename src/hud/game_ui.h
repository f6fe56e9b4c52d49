#pragma once
// The in-level HUD: ready and level texts, progress or countdown, time-out, the pause panel and
// the moves to the next level, the menu or a restart.
#include <optional>
#include <string>
#include <string_view>

#include "core/pref_key.h"
#include "platform/core/core.h"
#include "platform/ui/text.h"

class AdvertiseManager;
class LanguageManagement;
class LevelManager;
class TutorialManager;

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
  Ref<LanguageManagement> textmanager;
  Ref<LevelManager> levelmanager;
  Ref<SceneObject> gamemanager;
  Ref<AdvertiseManager> advertiseManager;
  Ref<TutorialManager> tutorialManager;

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
  // Normal game time and back to the menu scene (nothing when it cannot be loaded).
  void ReturnToMenu();
  // Hides the pause panel, normal game time, then reloads the level through the game manager.
  void Restart();
  // Shows the timing-result panel.
  void DisplayScore();
  // Loads the scene after this one in the scene list (nothing when there is none).
  void NextLevel();
  // The key PrefName names (from the first frame on): the timing results read and keep the best by it.
  const std::optional<FloatKey>& TimingRecord() const { return timingRecord_; }

 private:
  // A pad's Start pauses and continues; pulling the pad out mid-run pauses.
  void PadPause();
  // The scene index after this one when that scene can be loaded, else -1.
  static int NextSceneIndex();
  // Normal game time and no pause, when `loadable`; else an error naming `scene`, and false.
  bool ReadyToLeaveFor(bool loadable, std::string_view scene);
  // The last level has no "Next level", and a timed level goes on from its result panel: buttons
  // that would go nowhere (bound to NextLevel or the level-complete control) are hidden.
  void HideButtonsThatGoNowhere();
  struct PausedTime {
    float scale;
    float physicsStep;
  };
  // Game time of the run when the pause was entered; continue gives it back.
  std::optional<PausedTime> timeBeforePause_;
  std::optional<FloatKey> timingRecord_;
};
