/*
 * Steps a test world frame by frame and compares particle counts, bounds and draw counts with
 * values worked out from rate, lifetime and burst times. Most tests add a system, set its fields,
 * then step the world or call Emit. Headless runs count draws through Null(), while the windowed
 * test takes a real screenshot and needs a display. The last test guards the separation between a
 * system's own generator and the shared Random stream.
 */
#include "support/windowed.h"
#include "platform/particles/particle_system.h"

#include <stb/stb_image.h>

#include <cstdlib>
#include <set>

#include "../render/render_fixture.h"
#include "platform/math/bounds.h"
#include "platform/math/random.h"

class ParticleTest : public RenderWorldTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  // Starting speed is zero, so particles get no launch motion unless a test sets it. A rate of 0
  // leaves bursts and Emit as the only sources, which makes counts exact.
  ParticleSystem* Add(float rate, float lifetime) {
    SceneObject* o = scene->CreateObject("Effect");
    o->transform.SetPosition({0, 0, 10});
    auto* p = o->AddComponent<ParticleSystem>();
    p->emissionRate = rate;
    p->startLifetime = lifetime;
    p->startSpeed = 0;
    return p;
  }
};

TEST_F(ParticleTest, CountFollowsRateAndLifetime) {
  // 60 per second living 0.5 s: one per frame at 60 fps, 30 alive once the first ones die.
  ParticleSystem* p = Add(60, 0.5f);
  EXPECT_TRUE(p->IsPlaying()) << "plays on creation";
  world.Step(15);
  EXPECT_NEAR(p->ParticleCount(), 15, 1);
  world.Step(45);
  EXPECT_NEAR(p->ParticleCount(), 30, 1);
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  // A quarter of a second is half the lifetime, so about half of the 30 have expired. The 16
  // frames below include one spare to carry the last particle past its end.
  world.Step(15);
  EXPECT_NEAR(p->ParticleCount(), 15, 1) << "stopping lets the live ones finish";
  world.Step(16);
  EXPECT_EQ(p->ParticleCount(), 0);
  p->Play();
  world.Step(6);
  EXPECT_NEAR(p->ParticleCount(), 6, 1);
  p->Clear();
  EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleTest, BurstsOncePerCycleAndNonLoopingStops) {
  // With a 10 s lifetime nothing dies during this test, so the count equals the number emitted.
  ParticleSystem* p = Add(0, 10);
  // The system already plays on creation, so it is stopped while the cycle is set up and then
  // started again.
  p->Stop();
  p->duration = 1;
  p->looping = false;
  // The bursts are listed out of time order: the 20 at time 0 must come first, then the 7 at 0.5
  // s.
  p->bursts = {{0.5f, 7}, {0, 20}};
  p->Play();
  world.Step();
  EXPECT_EQ(p->ParticleCount(), 20);
  world.Step(30);
  EXPECT_EQ(p->ParticleCount(), 27);
  world.Step(60);
  EXPECT_EQ(p->ParticleCount(), 27) << "one cycle only";
  EXPECT_FALSE(p->IsPlaying());

  p->Clear();
  p->looping = true;
  p->Play();
  world.Step(90);  // 1.5 cycles
  // The first cycle gives 20 and 7, the second its opening 20; its burst of 7 has not fired yet.
  EXPECT_EQ(p->ParticleCount(), 20 + 7 + 20);
  p->Emit(3);
  EXPECT_EQ(p->ParticleCount(), 50);
  p->maxParticles = 50;
  // The system is already at its limit of 50, so these five are dropped.
  p->Emit(5);
  EXPECT_EQ(p->ParticleCount(), 50);
}

TEST_F(ParticleTest, PlayOnCreationOffWaitsAndDisablingClears) {
  SceneObject* o = scene->CreateObject("Quiet");
  // The object is inactive while the component is added, so playOnAwake can be cleared before
  // activation would start it.
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  o->SetActive(true);
  world.Step(10);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 0);
  p->Play();
  world.Step(10);
  EXPECT_GT(p->ParticleCount(), 0);
  o->SetActive(false);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleTest, MotionGravityAndColourOverLife) {
  ParticleSystem* p = Add(0, 2);
  p->shapeAngle = 0;
  p->shapeRadius = 0;
  p->startSpeed = 3;
  p->gravityModifier = 1;
  p->colorOverLifetime = {{0, Color::White()}, {1, {1, 0, 0, 0}}};
  EXPECT_EQ(p->ColorAt(0.5f), (Color{1, 0.5f, 0.5f, 0.5f}));
  // Past the last key the colour holds at that key's value.
  EXPECT_EQ(p->ColorAt(2), (Color{1, 0, 0, 0}));
  p->transform->SetEulerAngles({-90, 0, 0});  // cone points up
  p->Emit(1);
  world.Step(30);  // 0.5 s: y = 3 t - 9.81 t^2 / 2 (integrated per frame)
  Bounds b;
  ASSERT_TRUE(p->WorldBounds(b));
  // The expected height is 1.5 - 1.226 = 0.274; the slack of 0.1 covers the error of integrating
  // frame by frame.
  EXPECT_NEAR(b.Center().y, 3 * 0.5f - 9.81f * 0.25f / 2, 0.1f);
  EXPECT_NEAR(b.Center().z, 10, 1e-3f);
}

// The same world with draw lists, to count what would be drawn.
class ParticleDrawTest : public ParticleTest {
 protected:
  void SetUp() override {
    // Set first, because the base SetUp is what starts the world.
    headlessDrawLists = true;
    ParticleTest::SetUp();
  }
};

TEST_F(ParticleDrawTest, DrawnAsOneBatchPerSystemWhenSeen) {
  AddCamera("Main", {0, 0, 0});
  ParticleSystem* p = Add(0, 5);
  world.Step();
  EXPECT_EQ(Null().dynamicDraws, 0) << "nothing alive, nothing drawn";
  EXPECT_FALSE(p->IsVisible());
  p->Emit(40);
  world.Step();
  EXPECT_EQ(Null().dynamicDraws, 1);
  EXPECT_TRUE(p->IsVisible());
  p->transform->SetPosition({0, 0, -10});
  // Clearing drops the 40 earlier particles, so only the five emitted behind the camera could be
  // drawn.
  p->Clear();
  p->Emit(5);
  world.Step();
  EXPECT_EQ(Null().dynamicDraws, 0);
  EXPECT_FALSE(p->IsVisible());
}

TEST_F(ParticleTest, ShowcaseSceneLoadsHeadless) {
  ASSERT_TRUE(world.Load("Showcase")) << world.log().Dump();
  world.Step(30);
  EXPECT_NE(Camera::Main(), nullptr);
  EXPECT_EQ(Null().passes, 2) << "screen camera and the render-texture camera";
  auto* sparks = FindObjectOfType<ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_GT(sparks->ParticleCount(), 0);
}

TEST(ParticleWindowedTest, WindowedShowcaseScreenshot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  IgnoreDriverLeaks();
  TestWorld world;
  RenderConfig config;
  config.vsync = false;
  config.frameCap = 0;
  std::string error;
  auto svc = MakeRenderService(config, error);
  ASSERT_NE(svc, nullptr) << error;
  // The pointer is taken before ownership moves to the engine, which leaves svc empty.
  RenderService* render = svc.get();
  world.engine().AddService(std::move(svc));
  ASSERT_TRUE(world.Load("Showcase"));
  world.Step(40);
  auto png = world.tempDir() / "showcase.png";
  if (const char* keep = std::getenv("RUNCUBE_KEEP_SCREENSHOT")) png = keep;
  ASSERT_TRUE(render->Screenshot(png));
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  std::set<std::uint32_t> colours;
  // Packs red, green and blue into one number and leaves alpha out: (1, 2, 3) becomes 1 + 512 +
  // 196608 = 197121. The stride is 4 because stbi_load was asked for four channels, whatever n
  // reports.
  for (int i = 0; i < w * h; ++i) colours.insert(px[i * 4] | (px[i * 4 + 1] << 8) | (px[i * 4 + 2] << 16));
  stbi_image_free(px);
  EXPECT_EQ(w, 1280);
  EXPECT_GT(colours.size(), 100u);
}

// A seeded system never moves the engine generator that gameplay draws from, and repeats itself.
TEST_F(ParticleTest, ASeededSystemDrawsFromItsOwnGeneratorOnly) {
  Random::InitState(5);
  const float untouched = Random::Value();
  for (ParticleShape shape : {ParticleShape::Cone, ParticleShape::Sphere}) {
    // Reset on each pass, since the Value check below uses up a draw. If either Emit took from the
    // shared stream, that check would no longer see its first number.
    Random::InitState(5);
    ParticleSystem* a = Add(0, 1);
    ParticleSystem* b = Add(0, 1);
    for (ParticleSystem* p : {a, b}) {
      p->shape = shape;
      p->randomSeed = 9;
      p->Emit(50);
    }
    EXPECT_EQ(Random::Value(), untouched);
    Bounds ba, bb;
    ASSERT_TRUE(a->WorldBounds(ba));
    ASSERT_TRUE(b->WorldBounds(bb));
    EXPECT_GT(ba.extents.x, 0.1f) << "spread over the shape";
    EXPECT_EQ(ba.center, bb.center);
    EXPECT_EQ(ba.extents, bb.extents);
  }
  Random::InitState(5);
  Add(0, 1)->Emit(10);
  EXPECT_NE(Random::Value(), untouched) << "unseeded, it draws from the engine generator as before";
}
