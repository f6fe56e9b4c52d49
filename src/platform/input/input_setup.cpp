/*
 * Builds an input service by stacking backends. The source is a script, the SDL backend, or
 * neither; a windowed script run may pair the two, and a recorder goes outermost so it sees the
 * combined events. Two name tables serve both directions, parsing option words and writing the
 * recording's header. A script that does not load or a recording that does not open ends the build
 * with null before any service exists.
 */
#include "platform/input/input_setup.h"

#include "platform/backends/entry_points.h"
#include "platform/core/backend_module.h"
#include "platform/input/input_recorder.h"
#include "platform/input/scripted_input_backend.h"

namespace {

// A script playing the input while SDL still reports the window's resizes and quit.
class ScriptWithWindowBackend : public InputBackend {
 public:
  // The script must not be null, since both methods call it unchecked; the window may be, because
  // MakeSdlInputBackend can return null.
  ScriptWithWindowBackend(std::unique_ptr<InputBackend> script, std::unique_ptr<InputBackend> window)
      : script_(std::move(script)), window_(std::move(window)) {}
  void Poll(std::int64_t frame, float dt, std::vector<InputEvent>& out) override {
    // Window events go into the list first, so in a frame that has both, the script's events
    // follow them.
    if (window_) window_->Poll(frame, dt, out);
    script_->Poll(frame, dt, out);
  }
  // Only the script sets frame lengths; the window backend is not asked.
  std::optional<float> FrameTime(std::int64_t frame) const override { return script_->FrameTime(frame); }

 private:
  std::unique_ptr<InputBackend> script_;
  std::unique_ptr<InputBackend> window_;
};

// Each value should appear once: OptionsHeader does not stop at a match, so a second row for the
// same value would add a second --platform.
constexpr std::pair<const char*, RuntimePlatform> kPlatforms[] = {
    {"linux", RuntimePlatform::LinuxPlayer},
    {"windows", RuntimePlatform::WindowsPlayer},
    {"osx", RuntimePlatform::OSXPlayer},
    {"windows-editor", RuntimePlatform::WindowsEditor},
    {"osx-editor", RuntimePlatform::OSXEditor},
    {"android", RuntimePlatform::Android},
    {"ios", RuntimePlatform::IPhonePlayer},
};

constexpr std::pair<const char*, NetworkReachability> kNetworks[] = {
    {"none", NetworkReachability::NotReachable},
    {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
    {"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
};

// Android with the gyroscope gives "played with --platform android --gyro"; with nothing forced
// the text is still the bare prefix and an empty string is returned.
std::string OptionsHeader(const InputOptions& o) {
  std::string h = "played with";
  if (o.platform)
    for (const auto& [n, p] : kPlatforms)
      if (p == *o.platform) h += std::string(" --platform ") + n;
  if (o.gyro) h += " --gyro";
  if (o.network)
    for (const auto& [n, v] : kNetworks)
      if (v == *o.network) h += std::string(" --network ") + n;
  return h == "played with" ? std::string{} : h;
}

}  // namespace

std::unique_ptr<InputBackend> MakeSdlInputBackend(int screenWidth, int screenHeight, bool windowEventsOnly) {
  auto make = BackendModule::Function<BackendEntry::InputFn>("display", BackendEntry::kInput);
  // The entry returns a raw pointer that the unique_ptr takes over.
  return std::unique_ptr<InputBackend>(make ? make(screenWidth, screenHeight, windowEventsOnly) : nullptr);
}

// The match is exact, case included, and `out` is left untouched when it fails.
bool ParsePlatformName(std::string_view name, RuntimePlatform& out) {
  for (const auto& [n, p] : kPlatforms)
    if (name == n) { out = p; return true; }
  return false;
}

bool ParseNetworkName(std::string_view name, NetworkReachability& out) {
  for (const auto& [n, v] : kNetworks)
    if (name == n) { out = v; return true; }
  return false;
}

std::unique_ptr<InputService> MakeInputService(const InputOptions& options, std::string& error) {
  std::unique_ptr<InputBackend> backend;
  if (!options.scriptFile.empty()) {
    auto script = std::make_unique<ScriptedInputBackend>();
    if (!script->LoadFile(options.scriptFile, error)) return nullptr;
    backend = std::move(script);
    if (!options.headless && !options.scriptOnly)
      backend = std::make_unique<ScriptWithWindowBackend>(
          std::move(backend),
          MakeSdlInputBackend(options.screenWidth, options.screenHeight, true));
  } else if (!options.headless) {
    backend = MakeSdlInputBackend(options.screenWidth, options.screenHeight);
  }
  if (!options.recordFile.empty()) {
    auto recorder = std::make_unique<InputRecorder>(std::move(backend), options.fixedDt, OptionsHeader(options));
    if (!recorder->Open(options.recordFile, error)) return nullptr;
    backend = std::move(recorder);
  }
  // The system language and host platform keep their defaults, so they come from the machine.
  InputServiceConfig config;
  config.platform = options.platform;
  config.gyro = options.gyro;
  config.network = options.network;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  return std::make_unique<InputService>(std::move(backend), config);
}
