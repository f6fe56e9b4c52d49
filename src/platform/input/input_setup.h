#pragma once
// Building the input service from the runner's options.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/input_service.h"

struct InputOptions {
  std::string scriptFile;  // --input: play this timeline
  std::string recordFile;  // --record: write what was played
  std::optional<RuntimePlatform> platform;  // --platform
  bool gyro = false;                        // --gyro
  std::optional<NetworkReachability> network;  // --network
  bool headless = false;
  // A windowed run whose window events are read by someone else (a replay being watched): the
  // script alone feeds the game.
  bool scriptOnly = false;
  float fixedDt = 1.0f / 60.0f;  // frames of other lengths get a dt line in a recording
  int screenWidth = 1280, screenHeight = 720;
};

// linux, windows, osx, windows-editor, osx-editor, android, ios.
bool ParsePlatformName(std::string_view name, RuntimePlatform& out);
// none, carrier, lan.
bool ParseNetworkName(std::string_view name, NetworkReachability& out);

// SDL input for a windowed run, the script when one is given (a windowed run still pumps SDL for
// window events), no backend headless without a script; a recorder wraps whichever. Null with
// `error` set ("file:line: message" lines for a bad script) when it cannot.
std::unique_ptr<InputService> MakeInputService(const InputOptions& options, std::string& error);
