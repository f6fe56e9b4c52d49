#include "app/runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/screenshots.h"
#include "app/watch_mode.h"
#include "core/hub.h"
#include "core/pref_keys.h"
#include "game/game_types.h"
#include "platform/core/core.h"
#include "platform/engine_types.h"
#include "platform/ads/advert_settings.h"
#include "platform/ads/advertisement.h"
#include "platform/ads/local_advert_service.h"
#include "platform/audio/audio_service.h"
#include "platform/input/input.h"
#include "platform/input/input_setup.h"
#include "platform/input/scripted_input_backend.h"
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

// --data, else the data beside the executable, else an installed game's ../share/runcube, else
// ./data (a build tree run from the checkout).
std::filesystem::path DataRoot(const RunOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const std::filesystem::path& candidate :
         {exe.parent_path() / "data", (exe.parent_path() / ".." / "share" / "runcube").lexically_normal()}) {
      if (std::filesystem::is_directory(candidate / "Scenes", ec)) return candidate;
    }
  }
  return "data";
}

bool IsIndex(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
void TakeScreenshot(RenderService& render, Screenshots::Notice& notice) {
  std::filesystem::path saved;
  std::string error;
  if (!Screenshots::Save(render, Screenshots::Folder(), saved, error)) {
    Log::Warning("Screenshot not saved: " + error);
    return;
  }
  Log::Info("Screenshot saved: " + saved.string());
  notice.Show(Hub::ShownText("ScreenshotSaved") + " " + saved.string());
}
// --watch: the viewer's controls decide how many of the script's frames run each pass; a paused
// run is drawn again as it stands, so the camera still orbits.
int Watch(Engine& engine, RenderService& render, InputService& input, const RunOptions& options, float dt) {
  WatchControls controls(MakeSdlInputBackend(options.width, options.height), options.watchSpeed);
  engine.AddService(std::make_unique<WatchCameraService>(controls));
  auto* script = dynamic_cast<ScriptedInputBackend*>(input.Backend());
  Screenshots::Notice notice;
  FrameClock clock;
  bool done = false;
  while (!done && !controls.QuitRequested()) {
    const int frames = controls.Poll(clock.Lap(), dt);
    for (const InputEvent& e : controls.TakeResizes())
      if (script) script->Push(e);
    controls.UpdateBar();
    if (frames == 0) {
      engine.RenderOnly();
      controls.RestoreCamera();
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    for (int i = 0; i < frames && !done; ++i) {
      engine.RunFrame(input.NextFrameTime().value_or(dt));
      controls.RestoreCamera();
      controls.CountFrame();
      controls.UpdateBar();
      done = engine.QuitRequested() || (options.frames && controls.Frames() >= *options.frames);
    }
    if (controls.ScreenshotRequested()) TakeScreenshot(render, notice);
    notice.Update(Time::RealtimeSinceStartup());
  }
  if (!options.screenshot.empty() && !render.Screenshot(options.screenshot)) {
    std::fprintf(stderr, "runcube: could not write the screenshot '%s'\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}

// The scene a watched script starts in: --scene, else the scene its file is named after (a proof
// run, data/Replays/<scene>.input), else scene index 0.
std::string WatchScene(const RunOptions& options, const std::vector<std::string>& list) {
  if (!options.scene.empty()) return options.scene;
  const std::string stem = std::filesystem::path(options.watchFile).stem().string();
  return std::find(list.begin(), list.end(), stem) != list.end() ? stem : std::string();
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
  const bool watching = !options.watchFile.empty();
  InputOptions inputOptions;
  inputOptions.scriptFile = watching ? options.watchFile : options.inputFile;
  inputOptions.scriptOnly = watching;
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
  config.dataRoot = DataRoot(options);
  if (!std::filesystem::is_directory(config.dataRoot)) {
    std::fprintf(stderr, "runcube: no data folder at '%s' (use --data DIR)\n", config.dataRoot.string().c_str());
    return 2;
  }
  config.prefsFile = prefsFile;
  config.headless = options.headless;
  config.seed = options.seed;
  // Headless runs are repeatable by default: the same scene and script give the same run.
  if (!config.seed && (options.headless || watching)) config.seed = 0;
  // The engine first: the window opens as the stored video settings say.
  Engine engine(config);
  // Watching a run is not playing it: the player's records and ghosts stay as they are.
  if (watching) engine.Prefs().StopSaving("a watched replay keeps no records");
  if (!watching && !engine.Prefs().SavingOffReason().empty()) {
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
  renderConfig.vsync = options.vsync.value_or(!options.fixedDt && !watching && PrefKeys::VideoVSync.Get(1) == 1);
  // A watched run keeps its own pace.
  if (options.fixedDt || watching) renderConfig.frameCap = 0;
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
  // Our own house adverts: nothing is fetched or sent.
  const AdvertSettings adverts = AdvertSettings::Load();
  Advertisement::Install(std::make_unique<LocalAdvertService>(
      adverts.houseAdvertSeconds, adverts.skippableAfterSeconds,
      std::vector<std::string>{AdvertPlacements::RewardedVideo, AdvertPlacements::WelcomeBanner}, adverts.houseAdvert));

  std::string scene = watching ? WatchScene(options, engine.SceneList()) : options.scene;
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

  if (watching) return Watch(engine, *renderService, *inputService, options, dt);

  FrameClock clock;
  Screenshots::Notice notice;
  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    // A recorded session replays with the frame times it had.
    float frameTime = options.headless || options.fixedDt ? dt : static_cast<float>(clock.Lap());
    engine.RunFrame(inputService->NextFrameTime().value_or(frameTime));
    if (engine.QuitRequested()) break;
    if (!options.headless && Input::GetKeyDown("f11")) {
      renderService->SetFullscreen(!renderService->Fullscreen());
      PrefKeys::VideoFullscreen.Set(renderService->Fullscreen() ? 1 : 0);
    }
    if (!options.headless) {
      if (Input::GetKeyDown("f12") || Input::GetPadButtonDown(PadButton::Misc1)) TakeScreenshot(*renderService, notice);
      notice.Update(Time::RealtimeSinceStartup());
    }
  }
  if (!options.screenshot.empty() && !renderService->Screenshot(options.screenshot)) {
    std::fprintf(stderr, "runcube: could not write the screenshot '%s'\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}
