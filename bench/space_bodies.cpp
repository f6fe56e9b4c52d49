// The space bodies at scale. Stars from the shipped template (each examining at most
// MaxProcessingUnit colliders of its sphere query per step) strewn over a course-sized volume,
// with and without 20 black holes, at the template's attraction radii and at the component
// defaults (2000, which takes in everything). Per frame: the whole frame, the physics world's step,
// and the sphere queries the bodies make (the same queries timed on their own). The holes here pull
// weakly and swallow nothing, so the bodies measured stay in play. Then a frame of the hardest space course with 50
// tracing missiles in flight. A frame of 16.7 ms is where 60 frames a second end.
//   BENCH_FRAMES=n  frames measured per case (default 120)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_managrer.h"
#include "core/level_fixture.h"
#include "game/game_types.h"
#include "obstacles/tracing_missile.h"
#include "platform/physics/rigid_body.h"
#include "platform/engine_types.h"
#include "platform/physics/physics.h"
#include "platform/render/render_service.h"
#include "space/black_hole.h"
#include "space/star.h"

#include "physics_probe.h"

namespace {
using Clock = std::chrono::steady_clock;
const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 120;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kLength = 600;  // of the volume the bodies are strewn over, along z

struct Row {
  std::string what;
  int stars, holes;
  float starRadius, holeRadius;
  double frameMs, physicsMs, queryMs;
  int starsLeft;
};
std::vector<Row> g_rows;

std::unique_ptr<Engine> MakeEngine() {
  Log::SetStderr(false);
  RegisterEngineTypes();
  RegisterGameTypes();
  EngineConfig c;
  c.dataRoot = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  c.prefsFile = std::filesystem::temp_directory_path() / "runcube-bench-space-prefs.json";
  c.seed = 0;
  std::filesystem::remove(c.prefsFile);
  auto engine = std::make_unique<Engine>(c);
  engine->Prefs().SetInt("Immortal", 1);  // stars that touch the player leave it alive
  return engine;
}

// A ground like a course's, so queries meet what they meet on a course.
void AddGround(Scene& s) {
  for (int i = 0; i < 30; ++i) {
    SceneObject* g = s.CreateObject("Ground");
    g->SetTag("Ground");
    g->transform.SetPosition({0, -0.5f, i * kLength / 30});
    g->transform.SetLocalScale({14, 1, kLength / 30});
    g->AddComponent<BoxCollider>();
  }
}

// Places stars and holes by a fixed pattern (the course's own draws stay the engine's).
Vector3 Spot(int i, int n, float seed) {
  const float u = static_cast<float>(i) / n;
  return {std::sin(u * 731.0f + seed) * 40, 6 + (std::sin(u * 377.0f + seed) * 0.5f + 0.5f) * 40, u * kLength};
}

void RunStars(const std::string& what, int stars, int holes, float starRadius, float holeRadius) {
  auto engine = MakeEngine();
  Scene& s = engine->NewEmptyScene("Space1");
  TestLevel l = TestLevel::Build(s, {.code = 3, .chapter = 3, .playerPosition = {0, 0.5f, -20}, .playerGravity = false});
  AddGround(s);
  SceneObject* starTemplate = s.LoadTemplate("Prefabs/Space/Star");
  SceneObject* holeTemplate = s.LoadTemplate("Prefabs/Space/BlackHole");
  std::vector<Vector3> starAt;
  for (int i = 0; i < stars; ++i) {
    SceneObject* o = Instantiate(starTemplate, Spot(i, stars, 0), Quaternion::Identity());
    Star* st = o->GetComponent<Star>();
    st->AttractionRadius = starRadius;
    st->EnableDistance = 1e6f;  // every star acts, wherever the player is
  }
  for (int i = 0; i < holes; ++i) {
    Vector3 p = Spot(i, holes, 2.1f);
    p.x += 60;  // beside the course, so the holes pull without swallowing everything at once
    BlackHole* h = Instantiate(holeTemplate, p, Quaternion::Identity())->GetComponent<BlackHole>();
    h->AttractionRadius = holeRadius;
    // A weak pull that swallows nothing: the stars measured stay in play to the last frame.
    h->RescaleRadius = h->DestroyRadius = 0;
    h->ForceFactor = 0.2f;
  }
  PhysicsProbe::Install(s);
  engine->RunFrame(kFrameTime);
  l.gm->GameStart();
  for (int i = 0; i < 10; ++i) engine->RunFrame(kFrameTime);

  PhysicsProbe::seconds = 0;
  const auto t0 = Clock::now();
  for (int i = 0; i < kFrames; ++i) engine->RunFrame(kFrameTime);
  const double total = std::chrono::duration<double>(Clock::now() - t0).count();

  // The queries of one step, on their own: one per star and one per hole.
  std::vector<std::pair<Vector3, float>> queries;
  for (Star* st : FindObjectsOfType<Star>()) queries.push_back({st->transform->Position(), st->AttractionRadius});
  for (BlackHole* h : FindObjectsOfType<BlackHole>()) queries.push_back({h->transform->Position(), h->AttractionRadius});
  const int reps = 5;
  std::size_t found = 0;
  const auto q0 = Clock::now();
  for (int r = 0; r < reps; ++r)
    for (const auto& [at, radius] : queries) found += Physics::OverlapSphere(at, radius).size();
  const double perStep = std::chrono::duration<double>(Clock::now() - q0).count() / reps;
  benchmark::DoNotOptimize(found);

  // 50 steps a second, 60 frames: a frame holds 5/6 of a step on average.
  g_rows.push_back({what, stars, holes, starRadius, holeRadius, total / kFrames * 1e3, PhysicsProbe::seconds / kFrames * 1e3,
                    perStep * 1e3 * 50.0 / 60.0, static_cast<int>(FindObjectsOfType<Star>().size())});
}

void BM_Stars(benchmark::State& state) {
  const int stars = static_cast<int>(state.range(0));
  const int holes = static_cast<int>(state.range(1));
  const bool defaultRadii = state.range(2) != 0;
  const std::string what = defaultRadii ? "defaults (2000)" : "template radii";
  for (auto _ : state) RunStars(what, stars, holes, defaultRadii ? 2000 : 30, defaultRadii ? 2000 : 45);
}
BENCHMARK(BM_Stars)
    ->Args({100, 0, 0})->Args({300, 0, 0})->Args({300, 20, 0})->Args({1000, 20, 0})->Args({2000, 20, 0})
    ->Args({3000, 20, 0})
    ->Args({100, 0, 1})->Args({300, 0, 1})->Args({300, 20, 1})->Args({450, 20, 1})->Args({600, 20, 1})
    ->Args({1000, 20, 1})
    ->Iterations(1)->Unit(benchmark::kSecond);

double g_missileFrameMs = 0, g_missilePhysicsMs = 0;
int g_missilesFlying = 0;
const char* kMissileCourse = "Space1";

// A course frame: the hardest space course as runcube --headless plays it (null renderer), started,
// with 50 missiles from the shipped template in flight and steering after the player.
void BM_Missiles(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = MakeEngine();
    RenderConfig rc;
    rc.headless = true;
    std::string error;
    engine->AddService(MakeRenderService(rc, error));
    if (!engine->LoadSceneNow(kMissileCourse)) {
      state.SkipWithError("cannot load the course");
      return;
    }
    Scene& s = *engine->ActiveScene();
    PhysicsProbe::Install(s);
    engine->RunFrame(kFrameTime);
    SceneObject* player = SceneObject::FindWithTag("Player");
    if (GameManagrer* gm = FindObjectOfType<GameManagrer>()) gm->GameStart();
    SceneObject* missile = s.LoadTemplate("Prefabs/Space/Missile");
    const Vector3 p = player->transform.Position();
    for (int i = 0; i < 50; ++i) {
      SceneObject* m = Instantiate(missile, p + Vector3(static_cast<float>(i % 10) * 4 - 18, 3.0f + i / 10, 80.0f + i * 3),
                                   Quaternion::LookRotation({0, 0, -1}));
      m->GetComponent<TracingMissile>()->IsAlwaysTracing = true;  // all 50 keep steering
    }
    for (int i = 0; i < 10; ++i) engine->RunFrame(kFrameTime);
    PhysicsProbe::seconds = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) engine->RunFrame(kFrameTime);
    g_missileFrameMs = std::chrono::duration<double>(Clock::now() - t0).count() / kFrames * 1e3;
    g_missilePhysicsMs = PhysicsProbe::seconds / kFrames * 1e3;
    g_missilesFlying = 0;
    for (TracingMissile* m : FindObjectsOfType<TracingMissile>())
      g_missilesFlying += m->GetComponent<RigidBody>()->Velocity().Magnitude() > 1;
  }
}
BENCHMARK(BM_Missiles)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-16s %6s %6s %9s %9s %10s %11s\n", "radii", "stars", "holes", "frame ms", "phys ms", "queries ms",
              "stars left");
  for (const Row& r : g_rows) {
    std::printf("%-16s %6d %6d %9.3f %9.3f %10.3f %11d%s\n", r.what.c_str(), r.stars, r.holes, r.frameMs, r.physicsMs,
                r.queryMs, r.starsLeft, r.frameMs > 1000.0 / 60 ? "  below 60 fps" : "");
  }
  std::printf("\n%s with 50 missiles in flight: frame %.3f ms, physics %.3f ms, %d flying\n", kMissileCourse,
              g_missileFrameMs, g_missilePhysicsMs, g_missilesFlying);
  return 0;
}
