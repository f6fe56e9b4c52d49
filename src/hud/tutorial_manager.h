#pragma once
// A level's tutorial panel: shown a while after the run starts, it freezes the player body and the
// HUD clock until a key, a mouse button (not the left one) or a touch in the upper part of the
// screen dismisses it. It stays away for good once the level is won or its no-more-hints button
// is pressed, and everywhere while the settings' switch is off.
#include <string>

#include "platform/core/core.h"

class TutorialManager : public Component {
 public:
  // "Canvas", holding "TutorialPanel" and "Score".
  Ref<SceneObject> SceneCanvas;
  Ref<SceneObject> Player;
  // Seconds of game time from the start of the run to the panel.
  float TutorialDelayTime = 1;
  // This level has a tutorial (scene data); cleared by the switches.
  bool IsTutorialRequired = false;
  // The panel is showing.
  bool IsTutorialEnabled = false;
  // Dismiss without waiting for a key (scene data; also the no-more-hints button).
  bool ContinueWithoutPress = false;
  // The panel holds the game: the HUD clock stands.
  bool IsPausedTime = false;
  std::string SceneName;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Schedules the panel after TutorialDelayTime, if the level has a tutorial.
  void StartDelayForTutorial();
  void EnableTutorial();
  void DisableTutorial();
  // Freezes (kinematic) or frees the player body, holding the HUD clock meanwhile.
  void PauseGame();
  void ContinueGame();
  // "enable" shows the panel in place of "Score"; anything else the other way round.
  void ConfigTutorialPanel(const std::string& state);

 private:
  void SetPlayerFrozen(bool frozen);
};
