// A generated course of N managed obstacles (boxes, moving boxes, spiral wheels, hammers, two
// units apart along z) with the obstacle registry on and the player driven along it by setting
// its position. Per-frame time of game logic and of physics at the start, middle and end of the
// course (passed obstacles are never removed, so the end carries them all), for N = 1,000,
// 5,000 and 20,000, and the registry's own pass over its records.
//   BENCH_FRAMES=n  frames measured per phase (default 300)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "core/level_fixture.h"
#include "game/game_types.h"
#include "obstacles/instantiatingobstacles.h"
#include "obstacles/moving_box.h"
#include "obstacles/spiral_spinning.h"
#include "platform/engine_types.h"
#include "platform/physics/collider.h"

#include "physics_probe.h"

namespace {
using Clock = std::chrono::steady_clock;
const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 300;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kSpacing = 2;       // z between two obstacles
constexpr float kPlayerSpeed = 15;  // units per second

struct Phase {
  double frameMs, physicsMs, logicMs, passUs;
  int objects, colliders;
};
std::map<int, std::map<std::string, Phase>> g_results;

void BuildCourse(Scene& s, int n) {
  const char* groups[] = {"NormalBoxes", "MovingBoxes", "SpiralWheels", "LeftHammers", "RightHammers"};
  SceneObject* group[5];
  for (int g = 0; g < 5; ++g) {
    group[g] = s.CreateObject(groups[g]);
    group[g]->SetActive(false);
  }
  for (int i = 0; i < n; ++i) {
    // 6 boxes, 2 moving boxes, 1 wheel, 1 hammer in every 10.
    const int k = i % 10;
    const int g = k < 6 ? 0 : k < 8 ? 1 : k == 8 ? 2 : 3 + (i / 10) % 2;
    const float z = 20 + i * kSpacing;
    SceneObject* o = s.CreateObject("O" + std::to_string(i), &group[g]->transform);
    o->SetTag("Obstacle");
    const float x = static_cast<float>((i * 7) % 9) - 4;
    switch (g) {
      case 0:
        o->transform.SetPosition(Vector3(x, 0.75f, z));
        o->transform.SetLocalScale(Vector3(2, 1.5f, 1));
        o->AddComponent<BoxCollider>();
        break;
      case 1:
        o->transform.SetPosition(Vector3(0, 0.75f, z));
        o->transform.SetLocalScale(Vector3(2, 1.5f, 1));
        o->AddComponent<BoxCollider>();
        o->AddComponent<MovingBox>()->MovingSpeed = 0.3f + 0.1f * (i % 5);
        break;
      case 2:
        o->transform.SetPosition(Vector3(0, 5, z));
        o->AddComponent<BoxCollider>();
        o->AddComponent<SpiralSpinning>()->speed = 0.25f;
        break;
      default:
        o->transform.SetPosition(Vector3(x, 0, z));
        break;
    }
  }
  for (SceneObject* g : group) g->SetActive(true);
}

int CountColliders(Scene& s) {
  int n = 0;
  s.ForEachObject([&](SceneObject& o) { n += static_cast<int>(o.GetComponents<Collider>().size()); }, false);
  return n;
}

void RunCourse(int n) {
  Log::SetStderr(false);
  RegisterEngineTypes();
  RegisterGameTypes();
  EngineConfig c;
  c.dataRoot = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  c.prefsFile = std::filesystem::temp_directory_path() / "runcube-bench-registry-prefs.json";
  std::filesystem::remove(c.prefsFile);
  Engine engine(c);
  engine.Prefs().SetInt("Immortal", 1);  // the driven player touches what it meets without dying
  Scene& s = engine.NewEmptyScene("Normal1");
  const float end = 20 + n * kSpacing;
  BuildCourse(s, n);
  TestLevel l = TestLevel::Build(s, {.endZ = end + 10, .playerGravity = false});
  SceneObject* regObj = s.CreateObject("Road");
  regObj->SetActive(false);
  auto* reg = regObj->AddComponent<Instantiatingobstacles>();
  reg->NormalBoxPrefab = s.LoadTemplate("Prefabs/Obstacles/NormalBox");
  reg->MovingBoxPrefab = s.LoadTemplate("Prefabs/Obstacles/MovingBox");
  reg->LeftHammerPrefab = s.LoadTemplate("Prefabs/Obstacles/LeftHammer");
  reg->RightHammerPrefab = s.LoadTemplate("Prefabs/Obstacles/RightHammer");
  reg->SpiralWheelPrefab = s.LoadTemplate("Prefabs/Obstacles/SpiralWheel");
  regObj->SetActive(true);
  PhysicsProbe::Install(s);
  engine.RunFrame(kFrameTime);  // the far obstacles leave at the end of this frame

  const std::pair<const char*, float> phases[] = {{"start", 0}, {"middle", end / 2}, {"end", end - 20}};
  for (const auto& [name, z0] : phases) {
    // Jumping ahead lets the registry bring back everything passed in one pass; settle first.
    float z = z0;
    auto place = [&] { l.player->transform.SetPosition(Vector3(0, 0.5f, z)); };
    place();
    for (int i = 0; i < 30; ++i, z += kPlayerSpeed * kFrameTime) {
      place();
      engine.RunFrame(kFrameTime);
    }
    PhysicsProbe::seconds = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i, z += kPlayerSpeed * kFrameTime) {
      place();
      engine.RunFrame(kFrameTime);
    }
    const double total = std::chrono::duration<double>(Clock::now() - t0).count();

    // The registry's pass alone: starting its routine runs exactly one pass up to the wait.
    reg->StopRoutine("UpdateObstacles");
    const int reps = 200;
    const auto p0 = Clock::now();
    for (int i = 0; i < reps; ++i) {
      reg->StartRoutine("UpdateObstacles");
      reg->StopRoutine("UpdateObstacles");
    }
    const double pass = std::chrono::duration<double>(Clock::now() - p0).count() / reps;
    reg->StartRoutine("UpdateObstacles");

    Phase& p = g_results[n][name];
    p.frameMs = total / kFrames * 1e3;
    p.physicsMs = PhysicsProbe::seconds / kFrames * 1e3;
    p.logicMs = p.frameMs - p.physicsMs;
    p.passUs = pass * 1e6;
    p.objects = s.ObjectCount();
    p.colliders = CountColliders(s);
  }
}

void BM_Course(benchmark::State& state) {
  for (auto _ : state) RunCourse(static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Course)->Arg(1000)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-7s %-7s %9s %9s %9s %11s %9s %10s\n", "N", "phase", "frame ms", "logic ms", "phys ms",
              "registry us", "objects", "colliders");
  for (const auto& [n, phases] : g_results) {
    for (const char* name : {"start", "middle", "end"}) {
      const Phase& p = phases.at(name);
      std::printf("%-7d %-7s %9.3f %9.3f %9.3f %11.1f %9d %10d\n", n, name, p.frameMs, p.logicMs, p.physicsMs,
                  p.passUs, p.objects, p.colliders);
    }
  }
  return 0;
}
