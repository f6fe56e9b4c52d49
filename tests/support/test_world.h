#pragma once
// Headless world for tests: an Engine with a fixed frame time, a temporary preference file, a log
// capture and a scene built in code or loaded from data/ or a fixture folder.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/core.h"

class TestWorld {
 public:
  // dataRoot: resource root (default: the repository's data/).
  explicit TestWorld(std::filesystem::path dataRoot = {}, float frameTime = 1.0f / 60.0f);
  ~TestWorld();

  Engine& engine() { return *engine_; }
  Scene& scene() { return *engine_->ActiveScene(); }
  LogCapture& log() { return log_; }
  PrefsStore& prefs() { return engine_->Prefs(); }
  const std::filesystem::path& prefsFile() const { return prefsFile_; }
  const std::filesystem::path& tempDir() const { return tempDir_; }

  // An empty scene, made active at once.
  Scene& NewScene(std::string name = "TestScene");
  // Loads "Scenes/<name>.scene.json" from the data root at once; fails the test if it cannot.
  bool Load(std::string_view name);
  // Runs frames at the fixed frame time (or the one given).
  void Step(int frames = 1);
  void StepSeconds(float seconds);
  void StepWithDt(float dt, int frames = 1);
  float frameTime() const { return frameTime_; }

  // Writes a file under the temporary folder and returns its path.
  std::filesystem::path WriteFile(const std::string& relative, const std::string& content);

 private:
  LogCapture log_;
  std::filesystem::path tempDir_;
  std::filesystem::path prefsFile_;
  float frameTime_;
  std::unique_ptr<Engine> engine_;
};
