#pragma once
// "Watch the proof run" under a level button of the level pages: shown when the button's course
// has a proof run (data/Replays/<scene>.input, or for a course drawn under the seed the run of seed
// 1, data/Replays/<scene>.seed1.input, watched with --seed 1); a click opens it in a window of its own with
// `runcube --watch`, beside the menu, with this game's data and preferences (a watched run keeps
// no records).
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/core.h"

class WatchProofRun : public Component {
 public:
  // The button to show or hide (a child of the level button).
  Ref<SceneObject> Watch;

  // Starts the watch of the course's proof run.
  void WatchIt();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  struct Run {
    std::filesystem::path file;
    std::string seed;  // empty: played without --seed
  };
  std::string Scene() const;
  static std::optional<Run> ProofRunOf(const std::string& scene);
  int shownFor_ = -1;
};
