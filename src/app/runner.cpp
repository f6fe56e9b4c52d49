#include "app/runner.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/core/core.h"
#include "platform/input/input_setup.h"

namespace {
bool IsIndex(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

int Run(const RunOptions& options) {
  if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
    std::fprintf(stderr, "runcube: cannot write the log file '%s'\n", options.logFile.c_str());
    return 2;
  }
  if (!options.headless) {
    std::fprintf(stderr, "runcube: windowed play is not built yet; use --headless\n");
    return 1;
  }
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "runcube: this build cannot take screenshots yet\n");
    return 1;
  }
  float dt = options.fixedDt.value_or(1.0f / 60.0f);
  InputOptions inputOptions;
  inputOptions.scriptFile = options.inputFile;
  inputOptions.recordFile = options.recordFile;
  inputOptions.gyro = options.gyro;
  inputOptions.headless = options.headless;
  inputOptions.fixedDt = dt;
  inputOptions.screenWidth = options.width;
  inputOptions.screenHeight = options.height;
  if (!options.platform.empty()) {
    RuntimePlatform p;
    ParsePlatformName(options.platform, p);
    inputOptions.platform = p;
  }
  if (!options.network.empty()) {
    NetworkReachability n;
    ParseNetworkName(options.network, n);
    inputOptions.network = n;
  }
  std::string inputError;
  std::unique_ptr<InputService> input = MakeInputService(inputOptions, inputError);
  if (!input) {
    std::fprintf(stderr, "runcube: %s\n", inputError.c_str());
    return 2;
  }

  EngineConfig config;
  config.dataRoot = options.dataDir.empty() ? std::filesystem::path("data") : std::filesystem::path(options.dataDir);
  if (!std::filesystem::is_directory(config.dataRoot)) {
    std::fprintf(stderr, "runcube: no data folder at '%s' (use --data DIR)\n", config.dataRoot.string().c_str());
    return 2;
  }
  config.prefsFile = options.prefsFile;
  config.headless = options.headless;
  config.seed = options.seed;
  Engine engine(config);
  InputService* inputService = input.get();
  engine.AddService(std::move(input));

  std::string scene = options.scene;
  int index = 0;
  if (scene.empty() || IsIndex(scene, index)) {
    const auto& list = engine.SceneList();
    if (index < 0 || index >= static_cast<int>(list.size())) {
      std::fprintf(stderr, "runcube: there is no scene with index %d\n", index);
      return 2;
    }
    scene = list[index];
  }
  if (!engine.LoadSceneNow(scene)) {
    std::fprintf(stderr, "runcube: cannot load scene '%s' (see the log)\n", scene.c_str());
    return 1;
  }

  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    // A recorded session replays with the frame times it had.
    engine.RunFrame(inputService->NextFrameTime().value_or(dt));
    if (engine.QuitRequested()) break;
  }
  return 0;
}
