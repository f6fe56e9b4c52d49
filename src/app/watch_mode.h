#pragma once
// --watch FILE: a run played from its input script in a window at the fixed frame time, the same
// run frame for frame as a headless replay of the script. The viewer's keyboard, mouse and pad
// never reach the game: they pause, step one frame, change the speed and orbit the camera about the
// player (drawn with the engine's widgets in a bar over the scene, which the game's pointer does
// not see).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/engine_service.h"
#include "platform/input/input_backend.h"
#include "platform/ui/text.h"

class RenderService;

class WatchControls {
 public:
  // `viewer` reads the window's devices; `speed` is the first speed (one of kSpeeds).
  WatchControls(std::unique_ptr<InputBackend> viewer, float speed);

  // The speeds the controls step through.
  static constexpr float kSpeeds[] = {0.25f, 0.5f, 1, 2, 4, 8, 16};

  // Reads the viewer's events of this pass. Returns the game frames to run now for `realDt` seconds
  // of real time at frame time `dt` (0 while paused, 1 for a step).
  int Poll(double realDt, float dt);
  bool QuitRequested() const { return quit_; }
  // The window's resizes since the last call, for the game's input (its widgets lay out by them).
  std::vector<InputEvent> TakeResizes() { return std::exchange(resizes_, {}); }
  bool ScreenshotRequested() { return std::exchange(screenshot_, false); }
  bool Paused() const { return paused_; }
  float Speed() const { return kSpeeds[speed_]; }
  // The game frames run so far (shown, and counted against --frames).
  void CountFrame() { ++frames_; }
  std::int64_t Frames() const { return frames_; }

  // Keeps the bar in the active scene up to date (made again after every scene load).
  void UpdateBar();
  // Puts the camera where the viewer orbits it, for drawing only; Restore gives the game its pose back.
  void ApplyCamera();
  void RestoreCamera();

  // What the viewer did, as the bar's buttons and the keys do it.
  void TogglePause() { paused_ = !paused_; }
  void Step() { if (paused_) step_ = true; }
  void Slower() { if (speed_ > 0) --speed_; }
  void Faster() { if (speed_ + 1 < static_cast<int>(std::size(kSpeeds))) ++speed_; }

 private:
  void Handle(const InputEvent& e);
  void Click(Vector2 at);
  std::string TextOf(const char* key, const char* english) const;

  std::unique_ptr<InputBackend> viewer_;
  std::vector<InputEvent> events_, resizes_;
  std::int64_t polls_ = 0;
  int speed_ = 2;
  bool paused_ = false, step_ = false, quit_ = false, screenshot_ = false;
  double owed_ = 0;  // real seconds not yet played
  std::int64_t frames_ = 0;

  // The camera: the game's until the viewer drags, then an orbit about the player.
  bool orbiting_ = false, dragging_ = false, zoomIn_ = false, zoomOut_ = false;
  Vector2 mouse_, padOrbit_;
  float yaw_ = 0, pitch_ = 20, distance_ = 12;
  Vector3 target_;
  Ref<Transform> camera_;
  Vector3 savedPosition_;
  Quaternion savedRotation_;
  bool applied_ = false;

  Ref<SceneObject> bar_;
  Ref<Text> status_, help_;
  Ref<SceneObject> pauseButton_, stepButton_, slowerButton_, fasterButton_;
};

// Puts the viewer's camera in place just before the renderer draws.
class WatchCameraService : public EngineService {
 public:
  explicit WatchCameraService(WatchControls& controls) : controls_(controls) {}
  void Render(Scene&) override { controls_.ApplyCamera(); }
  int Order() const override { return 90; }

 private:
  WatchControls& controls_;
};
