// A course of 2,000 obstacles (1,500 static boxes, 500 loose crates), all in the scene, with 200
// bullets from the level base's bullet template in flight at every frame: each one that bursts or
// runs out is fired again. Per-frame time of game logic and of physics, for bullets flying in a
// free lane, bullets striking the crates (pushed away by the bursts) and bullets fired into the
// rows of boxes (a burst, its effect and its push for nearly every bullet within a few frames).
//   BENCH_FRAMES=n  frames measured per phase (default 300)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/level_fixture.h"
#include "game/game_types.h"
#include "platform/core/scene_loader.h"
#include "platform/engine_types.h"
#include "skills/bullet.h"
#include "skills/shooting.h"
#include "support/scene_test_access.h"

#include "physics_probe.h"

namespace {
using Clock = std::chrono::steady_clock;
using nlohmann::json;
const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 300;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kBoxes = 1500, kCrates = 500, kBullets = 200;

json Box(const std::string& name, const char* tag, Vector3 at, bool body) {
  json comps = {{{"type", "MeshFilter"}, {"mesh", "Cube"}},
                {{"type", "MeshRenderer"}, {"materials", {"Materials/Obstacles/NormalBox"}}},
                {{"type", "BoxCollider"}}};
  if (body) comps.push_back({{"type", "RigidBody"}, {"mass", 1}});
  return {{"name", name}, {"tag", tag}, {"transform", {{"position", {at.x, at.y, at.z}}}}, {"components", comps}};
}

struct Result {
  double frameMs, logicMs, physicsMs;
  int bursts, alive, objects;
};

// Boxes in rows across x = -4..4 every 4 units of z; crates in a lane of their own at x = 7.
json Course() {
  json obstacles = json::array();
  for (int i = 0; i < kBoxes; ++i) obstacles.push_back(Box("Box" + std::to_string(i), "Obstacle", {-4.0f + 2 * (i % 5), 0.5f, 20.0f + 4 * (i / 5)}, false));
  for (int i = 0; i < kCrates; ++i) obstacles.push_back(Box("Crate" + std::to_string(i), "Obstacle", {7, 0.5f, 20.0f + 2.4f * i}, true));
  json ground = Box("Ground", "Ground", {0, -0.5f, 700}, false);
  ground["transform"]["scale"] = {30, 1, 1500};
  return {{"objects", {{{"template", "Prefabs/LevelBase"}, {"name", "LevelBase"}},
                       {{"name", "Obstacles"}, {"children", obstacles}}, ground}}};
}

enum class Aim { Free, Crates, Boxes };

Result Run(Aim aim) {
  Log::SetStderr(false);
  RegisterEngineTypes();
  RegisterGameTypes();
  EngineConfig c;
  c.dataRoot = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  c.prefsFile = std::filesystem::temp_directory_path() / "runcube-bench-bullets-prefs.json";
  std::filesystem::remove(c.prefsFile);
  Engine engine(c);
  Scene& s = engine.NewEmptyScene("Normal7");
  std::string error;
  if (!SceneLoader::BuildScene(s, Course(), "bullet course", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  SceneTestAccess::ActivateAll(s);
  PhysicsProbe::Install(s);
  SceneObject* player = SceneObject::Find("LevelBase/Player");
  const SceneObject* bullet = player->GetComponent<Shooting>()->Bullet.Get();
  engine.RunFrame(kFrameTime);
  if (GameManagrer* gm = GameManagrer::singleton) gm->GameStart();  // the crates are released

  // Bullets fly in the free lane at x = 5.5, along the crates' lane, or along the box rows.
  std::vector<Ref<SceneObject>> flying(kBullets);
  int next = 0;
  auto fire = [&](Ref<SceneObject>& slot) {
    const int k = next++;
    const float z = 10.0f + static_cast<float>((k * 37) % 1100);
    const float x = aim == Aim::Free ? 5.5f : aim == Aim::Crates ? 7.0f : -4.0f + 2 * (k % 5);
    slot = Instantiate(bullet, Vector3(x, 0.5f, z), Quaternion::Identity());
  };
  for (auto& b : flying) fire(b);
  auto refill = [&] {
    for (auto& b : flying) {
      if (!b || b->IsBeingDestroyed()) fire(b);
    }
  };
  for (int i = 0; i < 30; ++i) {
    refill();
    engine.RunFrame(kFrameTime);
  }
  LogCapture log;
  PhysicsProbe::seconds = 0;
  const auto t0 = Clock::now();
  for (int i = 0; i < kFrames; ++i) {
    refill();
    engine.RunFrame(kFrameTime);
  }
  const double total = std::chrono::duration<double>(Clock::now() - t0).count();
  Result r;
  r.frameMs = total / kFrames * 1e3;
  r.physicsMs = PhysicsProbe::seconds / kFrames * 1e3;
  r.logicMs = r.frameMs - r.physicsMs;
  r.bursts = log.Count("Bullet: Explode!");
  r.alive = static_cast<int>(SceneObject::FindAllWithTag("Bullet").size());
  r.objects = s.ObjectCount();
  return r;
}

Result g_results[3];
void BM_BulletsInFlight(benchmark::State& state) {
  for (auto _ : state) g_results[state.range(0)] = Run(static_cast<Aim>(state.range(0)));
}
BENCHMARK(BM_BulletsInFlight)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d obstacles, %d bullets in flight, %d frames each\n", kBoxes + kCrates, kBullets, kFrames);
  std::printf("%-10s %9s %9s %9s %12s %7s %8s\n", "bullets", "frame ms", "logic ms", "phys ms", "bursts/frame", "flying",
              "objects");
  const char* names[] = {"free lane", "at crates", "at boxes"};
  for (int i = 0; i < 3; ++i) {
    const char* name = names[i];
    const Result& r = g_results[i];
    std::printf("%-10s %9.3f %9.3f %9.3f %12.2f %7d %8d\n", name, r.frameMs, r.logicMs, r.physicsMs,
                static_cast<double>(r.bursts) / kFrames, r.alive, r.objects);
  }
  return 0;
}
