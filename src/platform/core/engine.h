#pragma once
// The frame loop: input, physics steps, updates, render, end of frame (destruction, preference
// flush, scene loads). One Engine exists at a time; the static facades (Time, SceneManager,
// Prefs...) act on it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/core/scene.h"

class PrefsStore;

struct EngineConfig {
  std::filesystem::path dataRoot = "data";
  // Empty: the default location in the user's data directory.
  std::filesystem::path prefsFile;
  bool headless = true;
  std::optional<std::uint64_t> seed;
  int maxPhysicsStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  const EngineConfig& Config() const { return config_; }
  Scene* ActiveScene() const { return scene_.get(); }
  PrefsStore& Prefs() { return *prefs_; }

  // Loads a scene right away (outside a frame). False, with an error logged, if it cannot.
  bool LoadSceneNow(std::string_view name);
  // Requests a load at the end of the frame (by name or scene index).
  void RequestLoad(std::string_view name);
  void RequestLoad(int buildIndex);
  // A fresh empty scene (for tests and tools), replacing the current one at once.
  Scene& NewEmptyScene(std::string name = "Untitled");

  // Runs one frame of `unscaledDt` real seconds.
  void RunFrame(float unscaledDt);
  // Draws the scene as it stands without running a frame (a paused replay): the systems'
  // BeforeRender and the services' Render; no time passes and no input is read.
  void RenderOnly();
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  void AddService(std::unique_ptr<EngineService> service);
  template <class T> T* FindService() const {
    for (const auto& s : services_)
      if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  const std::vector<std::string>& SceneList();
  int IndexOfScene(std::string_view name);

  // Time state (read through Time).
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float frameDeltaTime = 0;  // scaled frame time, DeltaTime() outside physics steps
  double gameTime = 0;
  double sceneLoadTime = 0;
  double realTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  std::int64_t frameCount = 0;
  bool inPhysicsStep = false;

 private:
  void PhysicsStep();
  void UpdatePhase();
  void EndOfFrame();
  bool SwapInScene(std::string_view name, int buildIndex);
  template <class Fn> void ForServices(Fn&& fn);

  EngineConfig config_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineService>> services_;
  std::optional<std::string> pendingLoadName_;
  std::optional<int> pendingLoadIndex_;
  std::optional<std::vector<std::string>> sceneList_;
  double accumulator_ = 0;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};
