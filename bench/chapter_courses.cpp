// Frames per second of each chapter's first course drawn by the OpenGL backend at 1280 x 720 at
// the low quality level, played by its proof run, and the draw calls per frame of each pass (main
// view, shadow maps, image effects, widgets, render-texture views such as portals). The figures the
// look is held to come from the software renderer on one core:
//   LP_NUM_THREADS=1 taskset -c 0 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_chapter_courses
// The first BENCH_WARM frames (default 240) are outside the timing, then BENCH_FRAMES (default 300);
// --benchmark_filter=BM_ChapterCourse/0 runs one course.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game_types.h"
#include "platform/core/core.h"
#include "platform/engine_types.h"
#include "platform/input/input_setup.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"

namespace {
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}
constexpr float kDt = 1.0f / 60.0f;
// BENCH_DATA measures another copy of the data (a look changed, say) against the same build.
const std::filesystem::path kData =
    std::getenv("BENCH_DATA") ? std::filesystem::path(std::getenv("BENCH_DATA")) : std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
const char* const kCourses[] = {"Normal1", "Timing1", "Space1", "Portal1", "FinalLevel1"};

void BM_ChapterCourse(benchmark::State& state) {
  const std::string scene = kCourses[state.range(0)];
  state.SetLabel(scene);
  if (!std::filesystem::exists(kData / "Scenes" / (scene + ".scene.json"))) {
    state.SkipWithError((scene + " is not there").c_str());
    return;
  }
  Log::SetStderr(false);
  RegisterEngineTypes();
  RegisterGameTypes();
  std::string error;
  InputOptions in;
  in.scriptFile = (kData / "Replays" / (scene + ".input")).string();
  in.scriptOnly = true;
  in.fixedDt = kDt;
  auto input = MakeInputService(in, error);
  EngineConfig config;
  config.dataRoot = kData;
  config.prefsFile = std::filesystem::temp_directory_path() / "runcube_bench_chapter_prefs.json";
  std::filesystem::remove(config.prefsFile);
  config.headless = false;
  config.seed = 0;
  Engine engine(config);
  RenderConfig rc;
  rc.vsync = false;
  rc.frameCap = 0;
  rc.quality = RenderQuality::Low;
  auto render = input ? MakeRenderService(rc, error) : nullptr;
  if (!render) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  RenderService* rs = render.get();
  engine.AddService(std::move(input));
  engine.AddService(std::move(render));
  UiService::Install(engine);
  if (!engine.LoadSceneNow(scene)) {
    state.SkipWithError(("cannot load " + scene).c_str());
    return;
  }
  for (int f = EnvInt("BENCH_WARM", 240); f > 0; --f) engine.RunFrame(kDt);
  const int frames = EnvInt("BENCH_FRAMES", 300);
  RenderService::DrawCalls sum;
  for (auto _ : state) {
    for (int f = 0; f < frames; ++f) {
      engine.RunFrame(kDt);
      const RenderService::DrawCalls& d = rs->DrawCallsByPassLastFrame();
      sum.mainView += d.mainView;
      sum.shadow += d.shadow;
      sum.effects += d.effects;
      sum.widgets += d.widgets;
      sum.textureViews += d.textureViews;
    }
  }
  const double n = static_cast<double>(frames) * static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["main"] = sum.mainView / n;
  state.counters["shadow"] = sum.shadow / n;
  state.counters["effects"] = sum.effects / n;
  state.counters["widgets"] = sum.widgets / n;
  state.counters["rt_views"] = sum.textureViews / n;
}
BENCHMARK(BM_ChapterCourse)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
