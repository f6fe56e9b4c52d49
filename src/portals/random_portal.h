#pragma once
// A chain of course segments joined by one portal. Each entry by the player flashes white,
// destroys the segment just played, switches on a segment of the pool not played yet (drawn at
// random) and moves the portal to its end; after RepeatScene segments the end segment follows.
// The new segment's own player body starts at once. Writes the progress itself, in whole steps
// of 100 / (RepeatScene + 2) percent, and keeps the HUD's own progress text off.
#include <vector>

#include "platform/core/core.h"

class GameUI;
class Text;

class RandomPortal : public Component {
 public:
  int RepeatScene = 4;
  Ref<SceneObject> WhiteImage;
  Ref<Text> PercentageText;
  Ref<SceneObject> StartScene;
  Ref<SceneObject> EndScene;
  std::vector<Ref<SceneObject>> GameScenes;
  // Index in GameScenes of the segment being played; -1 for the start segment.
  int currentSceneNum = -1;
  int sceneCount = 0;
  Ref<GameUI> gameUI;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  // The segment of the next random draw, or -1 after 100 draws found none.
  int DrawSegment() const;
  // Moves the portal (this object's parent) to the segment's "END" marker, 18 units lower.
  void MovePortalTo(const SceneObject& segment);
  // Shows `percent` as the progress, on the text and in the HUD's figure that a restart records.
  void ShowProgress(int percent);
  // Starts the segment's own player body and the level, and fades the white flash out.
  void StartSegment(const SceneObject& segment);
};
