// Frame time with portal pairs in view: every pair adds two cameras that draw the scene into
// their own screen-sized render textures each frame, before the player's camera draws the scene
// with the planes showing them. On the null backend (culling and draw lists, no drawing) and on
// the OpenGL backend at 1280 x 720 (run under xvfb-run without a display).
//
//   build/release/bench/bench_portals
#include <benchmark/benchmark.h>

#include "platform/core/core.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_backend.h"
#include "platform/render/render_service.h"
#include "portals/portal_camera.h"
#include "portals/portal_texture_setup.h"
#include "game/game_types.h"
#include "platform/engine_types.h"

namespace {

// A course of 300 boxes on a floor, the player's camera behind the start, and `pairs` portal pairs
// in a row across the course 40 ahead, all in view; their exits lie 60 further on.
void BuildCourse(Scene& scene, int pairs) {
  SceneObject* holder = scene.CreateObject("CameraHolder");
  holder->transform.SetPosition({0, 3.2f, 4.5f});
  SceneObject* cam = scene.CreateObject("Main Camera", &holder->transform);
  cam->SetTag("MainCamera");
  cam->transform.SetLocalPosition({0, 0, -12});
  cam->transform.SetLocalEulerAngles({14, 0, 0});
  cam->AddComponent<Camera>()->farClipPlane = 600;
  SceneObject* sun = scene.CreateObject("Sun");
  sun->transform.SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  auto floor = std::make_shared<Material>(Shader::Find("Floor"));
  auto boxes = std::make_shared<Material>(Shader::Find("Standard"));
  boxes->SetMainColor({0.8f, 0.5f, 0.2f, 1});
  SceneObject* ground = scene.CreateObject("Ground");
  ground->transform.SetPosition({0, -0.5f, 150});
  ground->transform.SetLocalScale({80, 1, 320});
  ground->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn("Cube");
  ground->AddComponent<MeshRenderer>()->SetSharedMaterial(floor);
  for (int i = 0; i < 300; ++i) {
    SceneObject* o = scene.CreateObject("Box");
    o->transform.SetPosition({static_cast<float>(i % 15 - 7) * 5, 0.5f, 10 + static_cast<float>(i / 15) * 14});
    o->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn("Cube");
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(boxes);
  }

  SceneObject* pairTemplate = scene.LoadTemplate("Prefabs/Portals/PortalPair");
  for (int i = 0; i < pairs; ++i) {
    const float x = (static_cast<float>(i) - (pairs - 1) * 0.5f) * 9;
    SceneObject* pair = Instantiate(pairTemplate, Vector3(x, 0, 40), Quaternion::Identity());
    pair->transform.Find("PortalOut")->SetLocalPosition({0, 0, 60});
    for (const char* path : {"PortalIn/Camera", "PortalOut/Camera"})
      pair->transform.Find(path)->Owner()->GetComponent<PortalCamera>()->playerCamera = &cam->transform;
  }
  SceneObject* views = scene.CreateObject("PortalViews");
  views->SetActive(false);
  views->AddComponent<PortalTextureSetup>()->CameraMatShader = Shader::Find("PortalPlane");
  views->SetActive(true);
}

void RunPortals(benchmark::State& state, bool windowed) {
  const int pairs = static_cast<int>(state.range(0));
  Log::SetStderr(false);
  RegisterEngineTypes();
  RegisterGameTypes();
  EngineConfig engineConfig;
  engineConfig.dataRoot = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  engineConfig.prefsFile = std::filesystem::temp_directory_path() / "runcube_bench_portals_prefs.json";
  engineConfig.headless = !windowed;
  Engine engine(engineConfig);
  RenderConfig config;
  config.headless = !windowed;
  config.headlessDrawLists = true;
  config.vsync = false;
  config.frameCap = 0;
  std::string error;
  auto svc = MakeRenderService(config, error);
  if (!svc) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  RenderService* render = svc.get();
  engine.AddService(std::move(svc));
  BuildCourse(engine.NewEmptyScene("Portals"), pairs);
  for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 60);  // the portals' graphics come on
  for (auto _ : state) engine.RunFrame(1.0f / 60);
  state.counters["pairs"] = pairs;
  if (render->Headless()) {
    const NullBackend& null = static_cast<NullBackend&>(render->Backend());
    state.counters["passes"] = null.passes;
    state.counters["mesh_draws"] = null.meshDraws;
  } else {
    state.counters["draw_calls"] = render->DrawCallsLastFrame();
  }
}

void BM_PortalsNullBackend(benchmark::State& state) { RunPortals(state, false); }
void BM_PortalsWindowed(benchmark::State& state) { RunPortals(state, true); }

}  // namespace

BENCHMARK(BM_PortalsNullBackend)->Arg(0)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PortalsWindowed)->Arg(0)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
