// The same scene run twice gives bit-identical poses: replays depend on it.
#include <gtest/gtest.h>

#include <cstring>

#include "physics_fixture.h"
#include "platform/math/random.h"

namespace {
// Drops 40 boxes at seeded random places, pushes one of the first six every 500 steps, and returns
// the final positions in creation order. The test below runs it twice and compares the bytes. Each
// call builds its own world and generator, so a difference must come from the simulation or from
// state kept between worlds.
std::vector<Vector3> RunPile() {
  TestWorld w({}, 0.02f);
  Scene& s = w.NewScene();
  MakeGround(s);
  SystemRandom rng(7);
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 40; ++i) {
    float x = static_cast<float>(rng.NextDouble() * 4 - 2);
    float z = static_cast<float>(rng.NextDouble() * 4 - 2);
    SceneObject* o = MakeBox(s, "Box", {x, 1.0f + i * 1.1f, z}, {1, 1, 1}, true);
    o->transform.SetEulerAngles({static_cast<float>(rng.NextDouble() * 90), 0, 0});
    boxes.push_back(o);
  }
  std::vector<Vector3> out;
  for (int step = 0; step < 3000; ++step) {
    if (step % 500 == 0) boxes[step / 500]->GetComponent<RigidBody>()->AddForce({50, 200, 0}, ForceMode::Impulse);
    w.Step(1);
  }
  for (SceneObject* o : boxes) out.push_back(o->transform.Position());
  return out;
}

TEST(Determinism, SameSceneTwiceGivesBitIdenticalPositionsAfter3000Steps) {
  std::vector<Vector3> a = RunPile();
  std::vector<Vector3> b = RunPile();
  // Must come first, because memcmp reads a.size() elements from both vectors.
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)), 0);
}
}  // namespace
