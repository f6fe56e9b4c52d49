#pragma once
// The finished panel's way back: hides the panel and, before the run, brings back the start
// panels.
#include "platform/core/core.h"

class AdvertiseManager;
class GameManagrer;

class BackToGame : public Component {
 public:
  Ref<SceneObject> advertiseFinishedPanel;
  Ref<AdvertiseManager> advertiseManager;
  Ref<SceneObject> startingPanel;
  Ref<SceneObject> ScoreText;
  Ref<GameManagrer> gameManager;

  // The click handler (bound in scene data); looks everything up again each time.
  void backToGame();

  void Describe(Fields& f) override;
};
