// Start-up of the real executable, as a player or a test run sees it: `runcube --version`, and a
// headless course (Normal5) from launch to the end of its first frame (`--frames 1`). Each
// iteration is one whole process: wall time per run, and the run's peak resident memory from the
// kernel's accounting (wait4). A second figure loads the same course inside this process, so the
// difference is the cost of starting a process and mapping its libraries.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/core/core.h"
#include "platform/engine_types.h"
#include "platform/input/input_service.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"

extern char** environ;

namespace {
std::filesystem::path TempPrefs() {
  return std::filesystem::temp_directory_path() / ("runcube-bench-startup-" + std::to_string(::getpid()) + ".json");
}

// Runs the command with its output thrown away; false when it could not run or failed.
bool RunOnce(const std::vector<std::string>& args, double& seconds, long& peakKiB) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunProcess(benchmark::State& state, const std::vector<std::string>& args) {
  long peak = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!RunOnce(args, seconds, peak)) {
      state.SkipWithError(("failed: " + args[0]).c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_Version(benchmark::State& state) { RunProcess(state, {RUNCUBE_EXE, "--version"}); }
BENCHMARK(BM_Version)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_HeadlessNormal5FirstFrame(benchmark::State& state) {
  std::filesystem::remove(TempPrefs());
  RunProcess(state, {RUNCUBE_EXE, "--headless", "--data", std::string(RUNCUBE_SOURCE_DIR) + "/data", "--scene",
                     "Normal5", "--frames", "1", "--prefs", TempPrefs().string()});
  std::filesystem::remove(TempPrefs());
}
BENCHMARK(BM_HeadlessNormal5FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same course and frame without a new process: what the engine itself spends (warm: sound
// clips and backend modules stay loaded from one iteration to the next).
void BM_InProcessNormal5FirstFrame(benchmark::State& state) {
  Log::SetStderr(false);
  RegisterEngineTypes();
  RegisterGameTypes();
  for (auto _ : state) {
    std::filesystem::remove(TempPrefs());
    EngineConfig config;
    config.dataRoot = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
    config.prefsFile = TempPrefs();
    config.seed = 0;
    Engine engine(config);
    engine.AddService(std::make_unique<InputService>(nullptr));
    RenderConfig render;
    render.headless = true;
    std::string error;
    engine.AddService(MakeRenderService(render, error));
    UiService::Install(engine);
    if (!engine.LoadSceneNow("Normal5")) {
      state.SkipWithError("Normal5 did not load");
      return;
    }
    engine.RunFrame(1.0f / 60.0f);
  }
  std::filesystem::remove(TempPrefs());
}
BENCHMARK(BM_InProcessNormal5FirstFrame)->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
