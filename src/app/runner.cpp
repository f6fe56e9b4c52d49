#include "app/runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/pref_keys.h"
#include "game/game_types.h"
#include "platform/core/core.h"
#include "platform/engine_types.h"
#include "platform/audio/audio_service.h"
#include "platform/input/input.h"
#include "platform/input/input_setup.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"

namespace {
// Real time between frames, clamped so a stall (a breakpoint, a dragged window) is one long frame.
class FrameClock {
 public:
  double Lap() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return std::clamp(dt, 1e-4, 0.1);
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

bool IsIndex(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

int Run(const RunOptions& options) {
  // A preference path that is not a plain file is someone else's: stop before anything is written.
  const std::filesystem::path prefsFile =
      options.prefsFile.empty() ? PrefsStore::DefaultFile() : std::filesystem::path(options.prefsFile);
  std::string prefsProblem;
  if (!PrefsStore::CheckFile(prefsFile, &prefsProblem)) {
    std::fprintf(stderr, "runcube: cannot use '%s' as the preference file: it %s; it was left untouched (use --prefs FILE)\n",
                 prefsFile.string().c_str(), prefsProblem.c_str());
    return 2;
  }
  if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
    std::fprintf(stderr, "runcube: cannot write the log file '%s'\n", options.logFile.c_str());
    return 2;
  }
  if (options.headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "runcube: --screenshot needs a window (drop --headless)\n");
    return 2;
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

  RegisterEngineTypes();
  RegisterGameTypes();
  EngineConfig config;
  config.dataRoot = options.dataDir.empty() ? std::filesystem::path("data") : std::filesystem::path(options.dataDir);
  if (!std::filesystem::is_directory(config.dataRoot)) {
    std::fprintf(stderr, "runcube: no data folder at '%s' (use --data DIR)\n", config.dataRoot.string().c_str());
    return 2;
  }
  config.prefsFile = prefsFile;
  config.headless = options.headless;
  config.seed = options.seed;
  // Headless runs are repeatable by default: the same scene and script give the same run.
  if (!config.seed && options.headless) config.seed = 0;
  // The engine first: the window opens as the stored video settings say.
  Engine engine(config);
  if (!engine.Prefs().SavingOffReason().empty()) {
    std::fprintf(stderr, "runcube: preferences will not be saved in this run: %s\n",
                 engine.Prefs().SavingOffReason().c_str());
  }
  RenderConfig renderConfig;
  renderConfig.headless = options.headless;
  renderConfig.width = options.width;
  renderConfig.height = options.height;
  // An option beats the stored choice, which beats the default (a window, vsync on).
  renderConfig.fullscreen = options.fullscreen.value_or(PrefKeys::VideoFullscreen.Get(0) == 1);
  RenderQuality quality;
  if (ParseRenderQuality(options.quality, quality)) renderConfig.quality = quality;
  if (ParseRenderQuality(PrefKeys::VideoQuality.Get(""), quality)) renderConfig.storedQuality = quality;
  // A fixed frame time means a replay or a test: draw as fast as possible, no vsync.
  renderConfig.vsync = options.vsync.value_or(!options.fixedDt && PrefKeys::VideoVSync.Get(1) == 1);
  if (options.fixedDt) renderConfig.frameCap = 0;
  std::string renderError;
  std::unique_ptr<RenderService> render = MakeRenderService(renderConfig, renderError);
  if (!render) {
    std::fprintf(stderr, "runcube: cannot open a window: %s (try --headless)\n", renderError.c_str());
    return 1;
  }
  InputService* inputService = input.get();
  RenderService* renderService = render.get();
  engine.AddService(std::move(input));
  engine.AddService(std::move(render));
  UiService::Install(engine);
  if (!options.headless) engine.AddService(std::make_unique<AudioService>(false));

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
    // Name the scenes of the list that do exist, so the player can pick one with --scene.
    std::string existing;
    for (const std::string& name : engine.SceneList()) {
      if (Resources::Resolve("Scenes/" + name, {".scene.json"})) existing += " " + name;
    }
    if (!existing.empty()) std::fprintf(stderr, "runcube: scenes you can play with --scene:%s\n", existing.c_str());
    return 1;
  }

  FrameClock clock;
  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    // A recorded session replays with the frame times it had.
    float frameTime = options.headless || options.fixedDt ? dt : static_cast<float>(clock.Lap());
    engine.RunFrame(inputService->NextFrameTime().value_or(frameTime));
    if (engine.QuitRequested()) break;
    if (!options.headless && Input::GetKeyDown("f11")) {
      renderService->SetFullscreen(!renderService->Fullscreen());
      PrefKeys::VideoFullscreen.Set(renderService->Fullscreen() ? 1 : 0);
    }
  }
  if (!options.screenshot.empty() && !renderService->Screenshot(options.screenshot)) {
    std::fprintf(stderr, "runcube: could not write the screenshot '%s'\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}
