// Cost of our physics layer over raw Bullet: the same world (a ground slab and N boxes dropped
// in a grid, 3,000 steps of 0.02 s) stepped directly through Bullet and through PhysicsWorld
// with RigidBody and BoxCollider components. Prints the ratio per N; the budget is 1.15.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/core.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {
// BENCH_STEPS shortens a run while profiling.
const int kSteps = std::getenv("BENCH_STEPS") ? std::atoi(std::getenv("BENCH_STEPS")) : 3000;
constexpr float kDt = 0.02f;

// Keyed by N: the shortest time in seconds of the runs at that N, and the height at which the last
// box ended in the latest run. The benchmarks fill them and main reads them once both are done.
std::map<int, double> g_raw, g_layer;
std::map<int, float> g_rawY, g_layerY;

// Layers of 25 x 25 boxes, 1.5 apart on each axis and centred on the origin. For i = 651: layer 1,
// r = 26, so column 1 and row 1, giving (-16.5, 2.2, -16.5). The extra 0.2 is the gap the lowest
// boxes fall through before they touch the ground.
Vector3 BoxPosition(int i) {
  int side = 25;
  int layer = i / (side * side);
  int r = i % (side * side);
  return {(r % side - side / 2) * 1.5f, 0.5f + layer * 1.5f + 0.2f, (r / side - side / 2) * 1.5f};
}

// Same settings as the layer gives a default body.
float AngularDamping() { return 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt); }

double RunRaw(int n, float& probeY) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Declared after the world, so destroyed before it, and bodies go before the shapes they point
  // to.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btVector3 half, btVector3 pos, float mass) {
    auto shape = std::make_unique<btBoxShape>(half);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // No motion state: the body takes its start pose from the construction info, and its pose is
    // read back from the body itself.
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape.get(), inertia);
    ci.m_friction = 0.6f;
    ci.m_restitution = 0;
    ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), pos);
    auto body = std::make_unique<btRigidBody>(ci);
    if (mass > 0) {
      // Bullet scales the angular velocity by (1 - damping)^dt each step, which with this value
      // comes to 1 / (1 + 0.05 * 0.02), about 0.999.
      body->setDamping(0, AngularDamping());
      body->setSleepingThresholds(0.1f, 0.1f);
    }
    world.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  };
  // The layer adds bodies as they are enabled and static colliders when first synced: same order here.
  for (int i = 0; i < n; ++i) {
    Vector3 p = BoxPosition(i);
    add(btVector3(0.5f, 0.5f, 0.5f), btVector3(p.x, p.y, p.z), 1);
  }
  // Half extents, matching the layer's 200 x 1 x 200 slab; the top face lies at y = 0. Mass 0
  // makes the body static.
  add(btVector3(100, 0.5f, 100), btVector3(0, -0.5f, 0), 0);
  auto t0 = std::chrono::steady_clock::now();
  // With zero substeps allowed, Bullet advances by exactly kDt per call, without accumulating or
  // interpolating time.
  for (int s = 0; s < kSteps; ++s) world.stepSimulation(kDt, 0, kDt);
  auto t1 = std::chrono::steady_clock::now();
  // The ground was added last, at index n, so n - 1 is the last box, the same one RunLayer probes.
  probeY = bodies[n - 1]->getWorldTransform().getOrigin().y();
  // The world must let go of the bodies while they still exist.
  for (auto& b : bodies) world.removeRigidBody(b.get());
  return std::chrono::duration<double>(t1 - t0).count();
}

double RunLayer(int n, float& probeY) {
  EngineConfig cfg;
  cfg.dataRoot = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  cfg.prefsFile = std::filesystem::temp_directory_path() / "runcube_bench_prefs.json";
  cfg.headless = true;
  cfg.seed = 1;
  Log::SetStderr(false);
  Engine engine(cfg);
  Scene& scene = engine.NewEmptyScene("Bench");
  SceneObject* ground = scene.CreateObject("Ground");
  ground->transform.SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  SceneObject* last = nullptr;
  for (int i = 0; i < n; ++i) {
    SceneObject* o = scene.CreateObject("Box");
    o->transform.SetPosition(BoxPosition(i));
    o->AddComponent<BoxCollider>();
    o->AddComponent<RigidBody>();
    last = o;
  }
  PhysicsWorld& world = scene.System<PhysicsWorld>();
  world.ObjectCount();  // builds the Bullet objects outside the timed loop
  auto t0 = std::chrono::steady_clock::now();
  // Steps the physics system directly rather than through RunFrame, so no other frame work is
  // timed.
  for (int s = 0; s < kSteps; ++s) world.PhysicsStep(kDt);
  auto t1 = std::chrono::steady_clock::now();
  probeY = last->transform.Position().y;
  std::filesystem::remove(cfg.prefsFile);
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_RawBullet(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double t = RunRaw(n, g_rawY[n]);
    state.SetIterationTime(t);
    // The right side is evaluated first, so count sees whether an earlier run stored a time before
    // operator[] inserts a zero that would win every min.
    g_raw[n] = g_raw.count(n) ? std::min(g_raw[n], t) : t;
  }
}

void BM_OurLayer(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double t = RunLayer(n, g_layerY[n]);
    state.SetIterationTime(t);
    g_layer[n] = g_layer.count(n) ? std::min(g_layer[n], t) : t;
  }
}

// Manual time counts only the stepping loop that RunRaw and RunLayer measure, not building the
// world.
BENCHMARK(BM_RawBullet)->Arg(1000)->Arg(5000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurLayer)->Arg(1000)->Arg(5000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& [n, raw] : g_raw) {
    // A benchmark filter can leave out one side; without both times there is no ratio.
    if (!g_layer.count(n)) continue;
    std::printf("N=%d: raw %.3f s, layer %.3f s, ratio %.3f (budget 1.15)%s\n", n, raw, g_layer[n],
                g_layer[n] / raw, g_rawY[n] == g_layerY[n] ? ", same final pose" : ", poses differ");
  }
  return 0;
}
