// Frame time and draw calls for courses of many boxes of one material, drawn by the OpenGL
// backend at 1280 x 720 (run under xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/core/core.h"

// Fills a scene with a camera, a light and a near-square grid of cubes sharing one material, then
// times whole engine frames over it. The render service is made first and handed to the engine; if
// that fails, the case is skipped with its reason. The draw count read at the end is that of the
// last frame, not an average.
static void BM_RenderBoxes(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  EngineConfig engineConfig;
  engineConfig.dataRoot = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  engineConfig.prefsFile = std::filesystem::temp_directory_path() / "runcube_bench_prefs.json";
  engineConfig.headless = false;
  Engine engine(engineConfig);
  RenderConfig config;
  config.vsync = false;
  config.frameCap = 0;
  std::string error;
  auto svc = MakeRenderService(config, error);
  if (!svc) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  // Taken before the move, because svc gives up the service on the next line and the draw count is
  // still needed at the end.
  RenderService* render = svc.get();
  engine.AddService(std::move(svc));
  Scene& scene = engine.NewEmptyScene("Boxes");
  SceneObject* cam = scene.CreateObject("Main");
  cam->transform.SetPosition({0, 25, -30});
  cam->transform.SetEulerAngles({35, 0, 0});
  cam->AddComponent<Camera>();
  SceneObject* sun = scene.CreateObject("Sun");
  sun->transform.SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  auto mat = std::make_shared<Material>(Shader::Find("Standard"));
  mat->SetMainColor({0.8f, 0.5f, 0.2f, 1});
  // A course: boxes in rows along +z, all in front of the camera.
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(boxes))));
  for (int i = 0; i < boxes; ++i) {
    SceneObject* o = scene.CreateObject("Box");
    // Integer division makes the grid: 500 boxes give side 23, so x runs from -16.5 to 16.5 and
    // the last box, 499, lands in row 21 at z 31.5.
    o->transform.SetPosition({(i % side - side / 2) * 1.5f, 0.5f, (i / side) * 1.5f});
    o->transform.SetLocalScale({1, 1 + (i % 3) * 0.5f, 1});
    o->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn("Cube");
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
  // Run before timing, so that first-frame work stays out of the measured loop.
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  for (auto _ : state) engine.RunFrame(1.0f / 60);
  state.counters["draw_calls"] = render->DrawCallsLastFrame();
  state.counters["boxes"] = boxes;
}
BENCHMARK(BM_RenderBoxes)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
