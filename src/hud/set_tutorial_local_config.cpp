/*
 * Stores "false" under the active scene's name, which TutorialManager reads in OnStart, and
 * signals the running manager to close its panel.
 */
#include "hud/set_tutorial_local_config.h"

#include "core/hub.h"
#include "core/pref_keys.h"
#include "hud/tutorial_manager.h"

void SetTutorialLocalConfig::Describe(Fields& f) {
  f.Method("NoMoreHintOnThisLevel", &SetTutorialLocalConfig::NoMoreHintOnThisLevel);
}

void SetTutorialLocalConfig::NoMoreHintOnThisLevel() {
  PrefKeys::TutorialEnabled(SceneManager::ActiveSceneName()).Set("false");
  if (TutorialManager* tutorial = Hub::OnGameManager<TutorialManager>()) {
    // Only a flag: the manager acts on it in its own OnUpdate.
    tutorial->ContinueWithoutPress = true;
  } else {
    Log::Warning("SetTutorialLocalConfig: no TutorialManager on GameManager");
  }
}
