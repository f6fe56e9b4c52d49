// Cost of a headless course frame as `runcube --headless` runs it: Normal5 played by its proof run
// (scripted input) for a fixed number of frames, with the null renderer and widgets, no sound
// device. Reports the time per frame; the scene load is outside the timing. Also: the render pass
// alone on the loaded course, and reading the length of every sound clip the game ships.
// BENCH_NO_RENDER=1 leaves the renderer out, which shows its share of the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/core.h"
#include "platform/engine_types.h"
#include "platform/input/input_setup.h"
#include "platform/render/render_service.h"
#include "platform/render/render_world.h"
#include "platform/ui/ui_service.h"

namespace {
// BENCH_FRAMES shortens or lengthens a run while profiling.
const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 1200;
constexpr float kDt = 1.0f / 60.0f;
const std::filesystem::path kData = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";

struct HeadlessRun {
  std::unique_ptr<Engine> engine;
  RenderService* render = nullptr;

  bool Start(const std::string& scene, std::string& error) {
    Log::SetStderr(false);
    RegisterEngineTypes();
    RegisterGameTypes();
    InputOptions in;
    in.scriptFile = (kData / "Replays" / (scene + ".input")).string();
    in.headless = true;
    in.fixedDt = kDt;
    auto input = MakeInputService(in, error);
    if (!input) return false;
    EngineConfig config;
    config.dataRoot = kData;
    config.prefsFile = std::filesystem::temp_directory_path() / "runcube_bench_course_prefs.json";
    std::filesystem::remove(config.prefsFile);
    config.headless = true;
    config.seed = 0;
    engine = std::make_unique<Engine>(config);
    RenderConfig rc;
    rc.headless = true;
    auto svc = MakeRenderService(rc, error);
    if (!svc) return false;
    render = svc.get();
    engine->AddService(std::move(input));
    if (!std::getenv("BENCH_NO_RENDER")) engine->AddService(std::move(svc));
    UiService::Install(*engine);
    if (!engine->LoadSceneNow(scene)) {
      error = "cannot load " + scene;
      return false;
    }
    return true;
  }
};

void BM_HeadlessCourseFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessRun run;
    std::string error;
    if (!run.Start("Normal5", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) run.engine->RunFrame(kDt);
    state.PauseTiming();
    run.engine.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(kFrames) * state.iterations(),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessCourseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The render pass by itself, on the course a few seconds into its proof run.
void BM_HeadlessCourseRenderPass(benchmark::State& state) {
  HeadlessRun run;
  std::string error;
  if (!run.Start("Normal5", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int f = 0; f < 300; ++f) run.engine->RunFrame(kDt);
  Scene& scene = *run.engine->ActiveScene();
  if (auto* w = scene.FindSystem<RenderWorld>()) {
    state.counters["renderers"] = static_cast<double>(w->Renderers().size());
    state.counters["cameras"] = static_cast<double>(w->Cameras().size());
  }
  for (auto _ : state) run.render->Render(scene);
}
BENCHMARK(BM_HeadlessCourseRenderPass)->Unit(benchmark::kMicrosecond);

// What a level's first frame pays for its sounds when no device is open.
void BM_ReadEveryClipLength(benchmark::State& state) {
  Log::SetStderr(false);
  std::vector<std::filesystem::path> files;
  for (const char* dir : {"SoundEffect", "UIEffect", "BGM"})
    for (const auto& e : std::filesystem::directory_iterator(kData / dir)) files.push_back(e.path());
  for (auto _ : state)
    for (const auto& f : files) benchmark::DoNotOptimize(AudioClip::LoadFile(f.string(), f.stem().string()));
  state.counters["clips"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadEveryClipLength)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
