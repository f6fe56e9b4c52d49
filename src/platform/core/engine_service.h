#pragma once
// A process-wide engine service (input, window and renderer, audio device). Added to the Engine by
// the runner or a test; called at fixed points of every frame.
class Scene;

class EngineService {
 public:
  virtual ~EngineService() = default;
  // Start of the frame, before physics: input turns its events into this frame's state.
  virtual void BeginFrame(float /*unscaledDt*/) {}
  // After the updates: draw (or, headless, run the camera passes without drawing).
  virtual void Render(Scene&) {}
  // After deferred destruction, before a requested scene load.
  virtual void EndFrame() {}
  // A new scene has been built and its creation hooks have run.
  virtual void SceneLoaded(Scene&) {}
  // The current scene is about to be torn down.
  virtual void SceneUnloading(Scene&) {}
  virtual int Order() const { return 0; }
};
