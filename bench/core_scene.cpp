// Core costs: loading a scene file of 10,000 objects, and one nested as deep as scene files may
// nest (256 levels, 100 such chains), one frame over 10,000 components with empty hooks, and a full
// scene reload (destroy everything, load again).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/core/core.h"

namespace {
class EmptyHooks : public Component {
 public:
  float speed = 1;
  void Describe(Fields& f) override { f.Field("speed", speed); }
  void OnUpdate() override {}
  void OnLateUpdate() override {}
  void OnPhysicsStep() override {}
};

std::filesystem::path MakeData(int objects) {
  auto root = std::filesystem::temp_directory_path() / ("runcube-bench-" + std::to_string(objects));
  std::filesystem::create_directories(root / "Scenes");
  std::ofstream f(root / "Scenes/Big.scene.json");
  f << "{\"objects\": [";
  // Groups of 100 boxes, like a course's obstacle groups.
  for (int g = 0; g < objects / 100; ++g) {
    f << (g ? "," : "") << "{\"name\": \"Group" << g << "\", \"children\": [";
    for (int i = 0; i < 99; ++i) {
      f << (i ? "," : "") << "{\"name\": \"Box" << i << "\", \"tag\": \"Obstacle\", \"transform\": {\"position\": ["
        << i << ", 0, " << g << "], \"rotation\": [0, 45, 0], \"scale\": [1, 2, 1]}, \"components\": [{\"type\": "
        << "\"EmptyHooks\", \"speed\": " << i << "}]}";
    }
    f << "]}";
  }
  f << "]}";
  // 100 chains of 256 objects, each the child of the one before: costs that grow with the depth
  // show here.
  std::ofstream deep(root / "Scenes/Deep.scene.json");
  deep << "{\"objects\": [";
  for (int c = 0; c < 100; ++c) {
    deep << (c ? "," : "");
    for (int d = 0; d < 256; ++d)
      deep << "{\"name\": \"Level" << d << "\", \"components\": [{\"type\": \"EmptyHooks\"}]"
           << (d < 255 ? ", \"children\": [" : "");
    deep << "}";
    for (int d = 0; d < 255; ++d) deep << "]}";
  }
  deep << "]}";
  return root;
}

struct Fixture {
  std::filesystem::path data = MakeData(10000);
  std::unique_ptr<Engine> engine;
  Fixture() {
    Log::SetStderr(false);
    ComponentRegistry::Instance().Register<EmptyHooks>("EmptyHooks");
    EngineConfig c;
    c.dataRoot = data;
    c.prefsFile = data / "prefs.json";
    engine = std::make_unique<Engine>(c);
  }
};

void BM_LoadScene10k(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    state.PauseTiming();
    fx.engine->NewEmptyScene();
    state.ResumeTiming();
    fx.engine->LoadSceneNow("Big");
  }
  state.counters["objects"] = fx.engine->ActiveScene()->ObjectCount();
}
BENCHMARK(BM_LoadScene10k)->Unit(benchmark::kMillisecond);

void BM_LoadSceneDeep(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    state.PauseTiming();
    fx.engine->NewEmptyScene();
    state.ResumeTiming();
    fx.engine->LoadSceneNow("Deep");
  }
  state.counters["objects"] = fx.engine->ActiveScene()->ObjectCount();
}
BENCHMARK(BM_LoadSceneDeep)->Unit(benchmark::kMillisecond);

void BM_Frame10kEmptyComponents(benchmark::State& state) {
  Fixture fx;
  fx.engine->LoadSceneNow("Big");
  fx.engine->RunFrame(1.0f / 60.0f);
  for (auto _ : state) fx.engine->RunFrame(1.0f / 50.0f);  // one physics step a frame
}
BENCHMARK(BM_Frame10kEmptyComponents)->Unit(benchmark::kMicrosecond);

void BM_FullReload10k(benchmark::State& state) {
  Fixture fx;
  fx.engine->LoadSceneNow("Big");
  for (auto _ : state) {
    SceneManager::LoadScene("Big");
    fx.engine->RunFrame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_FullReload10k)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
