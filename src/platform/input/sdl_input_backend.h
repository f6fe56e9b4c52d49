#pragma once
// Input from SDL2: keyboard, text input, mouse (relative motion while the cursor is locked),
// touch, game pads through SDL's game-controller interface (plugged in and out while running),
// the gyroscope and accelerometer where the device has them, window resizes and quit.
// It needs no window at construction: the renderer makes that later.
#include <cstdint>
#include <map>

#include "platform/input/input_backend.h"

class SdlInputBackend : public InputBackend {
 public:
  // windowEventsOnly: pump SDL but report only resizes and quit (a script plays the input).
  SdlInputBackend(int screenWidth, int screenHeight, bool windowEventsOnly = false);
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  // Whether SDL's event system came up.
  bool Ok() const { return ok_; }

  void Poll(std::int64_t frame, float unscaledDt, std::vector<InputEvent>& out) override;
  bool HasGyroSensor() const override { return gyro_ != nullptr; }
  void ApplyCursor(bool visible, CursorLockMode lock) override;

 private:
  void OpenSensors();
  void OpenPad(int deviceIndex, std::vector<InputEvent>& out);
  void ClosePad(std::int32_t instanceId, std::vector<InputEvent>& out);
  void PadButton(std::int32_t instanceId, int button, bool down, std::vector<InputEvent>& out);
  int FingerIndex(std::int64_t touchId, std::int64_t fingerId, bool begin);

  bool ok_ = false;
  bool sensors_ = false;
  bool windowEventsOnly_;
  bool textStarted_ = false;
  bool relative_ = false;
  int width_, height_;
  bool sizeKnown_ = false;
  void* gyro_ = nullptr;   // SDL_Sensor*
  void* accel_ = nullptr;  // SDL_Sensor*
  std::int32_t gyroId_ = -1, accelId_ = -1;
  // SDL's finger ids are large and per device; the game sees small ids, lowest free first.
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
  bool pads_ = false;
  struct Pad {
    void* controller = nullptr;  // SDL_GameController*
    unsigned held = 0;           // bit per PadButton
  };
  // Open pads by SDL instance id.
  std::map<std::int32_t, Pad> padById_;
};

// The key code of an SDL key symbol (KeyCode::None for keys the game has no code for).
KeyCode KeyCodeFromSdl(std::int32_t sym);
