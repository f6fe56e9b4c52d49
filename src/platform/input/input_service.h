#pragma once
// The engine service behind Input: at the start of every frame it asks its backend for the
// frame's events and turns them into this frame's state (keys, mouse, touches, axes, gyroscope).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/input/gyro_fusion.h"
#include "platform/input/input_backend.h"
#include "platform/input/input_state.h"

struct InputServiceConfig {
  // Forced device answers; unset ones come from the machine.
  std::optional<RuntimePlatform> platform;
  // A gyroscope is present even when the device has no sensor.
  bool gyro = false;
  std::optional<NetworkReachability> network;
  // Empty: from the locale environment (LC_ALL, LC_MESSAGES, LANG).
  std::string systemLanguage;
  int screenWidth = 1280, screenHeight = 720;
  // The machine the build runs on; a phone platform forced on a desktop host makes the mouse act
  // as finger 0, Shift and Ctrl add fingers 1 and 2 (mirrored across the screen centre) and the
  // arrow keys tilt the gyroscope.
  RuntimePlatform hostPlatform = HostPlatform();
};

class InputService : public EngineService {
 public:
  // A null backend gives a service whose input never changes (headless runs without a script).
  explicit InputService(std::unique_ptr<InputBackend> backend, InputServiceConfig config = {});
  ~InputService() override;

  void BeginFrame(float unscaledDt) override;
  // Before every other service, so the frame's input is ready when they run.
  int Order() const override { return -100; }

  const InputState& State() const { return state_; }
  InputBackend* Backend() const { return backend_.get(); }
  const InputServiceConfig& Config() const { return config_; }
  // Frames begun so far; the next frame has this number.
  std::int64_t FramesBegun() const { return frame_; }
  // The frame time the backend (a script) asks for at the next frame, if it asks.
  std::optional<float> NextFrameTime() const;
  // Whether the desktop stands in for a phone (mouse and keys as touches, arrows as tilt).
  bool EmulatingPhone() const { return emulatingPhone_; }

  void SetGyroEnabled(bool on);
  void SetCursorVisible(bool visible);
  void SetCursorLock(CursorLockMode mode);

  // Tilt rate the arrow keys give a phone played on a desktop, in rad/s.
  static constexpr float kArrowTiltRate = 1.0f;
  // A pad's axis reads 0 within this of its rest, so a worn stick does not drift.
  static constexpr float kPadDeadZone = 0.25f;
  // A stick pushed this far (or the d-pad) counts as a held direction.
  static constexpr float kPadHeldThreshold = 0.5f;

 private:
  struct TouchTrack {
    Touch touch;
    Vector2 frameStart;
    bool emulated = false;  // the mouse or a key standing in for a finger
    bool endPending = false;  // began and ended in one frame: shown Began now, ended next frame
    TouchPhase pendingPhase = TouchPhase::Ended;
  };

  void Apply(const InputEvent& e);
  void Press(KeyCode c);
  void Release(KeyCode c);
  void MoveMouse(Vector2 p);
  void KeyFingers();
  void PrepareTouches();
  void TouchBegin(int id, Vector2 p, bool emulated);
  void TouchMove(int id, Vector2 p, bool emulated);
  void TouchEnd(int id, const Vector2* p, TouchPhase phase, bool emulated);
  TouchTrack* LiveTouch(int id, bool emulated);
  void FinishTouches();
  void FirstTouchAsMouse();
  void UpdateAxes(float dt);
  void PressPad(int button, bool down);
  void PadGone();
  void UpdatePad();
  void UpdateGyro(float dt);
  void ApplyCursor();

  std::unique_ptr<InputBackend> backend_;
  InputServiceConfig config_;
  InputState state_;
  std::vector<InputEvent> events_;
  std::vector<TouchTrack> tracks_;
  GyroFusion fusion_;
  Vector3 sensorRate_;
  std::int64_t frame_ = 0;
  int mouseFinger_ = -1;
  static constexpr int kKeyFingers = 2;
  bool keyFingerDown_[kKeyFingers] = {};
  bool emulatingPhone_ = false;
};

// The system language name for a locale string such as "zh_CN.UTF-8" ("ChineseSimplified").
std::string SystemLanguageFromLocale(std::string_view locale);
