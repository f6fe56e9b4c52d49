#pragma once
// Loads the scene list (names of all scenes in build order) from "LevelNames/" + sceneFilename.
#include <string>
#include <vector>

#include "platform/core/core.h"

class ReadSceneNames : public Component {
 public:
  // The live instance.
  static ReadSceneNames* singleton;
  // The scene list; empty until a load succeeds.
  std::vector<std::string> scenes;
  std::string sceneFilename = "LevelNames";

  // "LevelNames/" + sceneFilename.
  std::string BuildLoadFilename() const;
  // Loads the resource into scenes (unchanged when missing or N < 1).
  void LoadLevelNames();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};
