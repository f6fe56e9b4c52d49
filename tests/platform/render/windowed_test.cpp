/*
 * Draws small scenes through a real GL window and judges the frames from outside: by pixels read
 * back, by a screenshot decoded again, or by the draw-call counters. The fixture opens the window,
 * or skips the test when no display is set, so test bodies can use the renderer at once. The scene
 * tests place cameras and shapes first and then step the world, because pictures and counters
 * describe frames already drawn. A test that changes its scene steps again before it compares.
 */
#include "support/windowed.h"
#include <stb/stb_image.h>

#include <cstdlib>
#include <set>

#include "platform/render/skybox.h"
#include "render_fixture.h"

namespace {
// Distinct colours in RGBA8 pixels (alpha ignored).
std::size_t DistinctColours(const std::uint8_t* px, std::size_t count) {
  // Packs three bytes into one key, so {1, 2, 3} becomes 0x030201; the stride of four bytes per
  // pixel means px must hold count * 4 bytes.
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i < count; ++i)
    seen.insert(px[i * 4] | (px[i * 4 + 1] << 8) | (px[i * 4 + 2] << 16));
  return seen.size();
}
}  // namespace

class WindowedRenderTest : public RenderWorldTest {
 protected:
  void SetUp() override {
    // Both the skip and the failed assertion return from SetUp and keep the test body from
    // running, so no test meets a missing window.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    IgnoreDriverLeaks();
    ASSERT_TRUE(Start(true)) << "a display is set but no GL window opens";
  }
  // A main camera looking at a cube on the ground under a sun that casts shadows.
  void AddLitCubeOnGround() {
  // Over the 8 units to the cube a 25 degree pitch drops the view axis by about 3.7, so it meets z
  // = 0 just above the ground.
  Camera* cam = AddCamera("Main", {0, 4, -8}, {25, 0, 0});
  cam->gameObject->SetTag("MainCamera");
  SceneObject* sun = scene->CreateObject("Sun");
  sun->transform.SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  AddShape("Ground", "Plane", {0, 0, 0}, Lit({0.5f, 0.6f, 0.55f, 1}));
  AddShape("Cube", "Cube", {0, 1, 0}, Lit({0.9f, 0.4f, 0.1f, 1}));
  }
};

TEST_F(WindowedRenderTest, VerticalSyncSetsTheSwapIntervalAtOnce) {
  // Off comes first so that the later 1 has to come from the second call; no frame is stepped
  // between setting and reading.
  render->SetVSync(false);
  EXPECT_EQ(render->SwapInterval(), 0);
  render->SetVSync(true);
  EXPECT_TRUE(render->VSync());
  EXPECT_EQ(render->SwapInterval(), 1);
}

TEST_F(WindowedRenderTest, WindowedSceneScreenshotAndRenderTextureHaveContent) {
  EXPECT_FALSE(render->Headless());
  AddLitCubeOnGround();

  Camera* rtCam = AddCamera("RT", {0, 6, 0}, {90, 0, 0});
  auto rt = std::make_shared<RenderTexture>(128, 128);
  rtCam->targetTexture = rt;
  rtCam->clearFlags = CameraClearFlags::SolidColor;
  // With a plain black background, further colours in the texture must come from drawn shapes.
  rtCam->backgroundColor = Color::Black();
  auto screenMat = std::make_shared<Material>(Shader::Find("Unlit"));
  screenMat->SetMainTexture(rt);
  AddShape("Screen", "Quad", {2.5f, 1.5f, 1}, screenMat);

  bool overlayRan = false;
  render->AddOverlay([&](int w, int h) { overlayRan = w > 0 && h > 0; });
  world.Step(3);
  EXPECT_TRUE(overlayRan);
  EXPECT_GT(render->DrawCallsLastFrame(), 0);

  std::vector<std::uint8_t> rtPixels;
  ASSERT_TRUE(render->ReadPixels(*rt, rtPixels));
  EXPECT_GT(DistinctColours(rtPixels.data(), 128 * 128), 4u) << "the top-down camera drew the cube";

  auto png = world.tempDir() / "shot.png";
  if (const char* keep = std::getenv("RUNCUBE_KEEP_SCREENSHOT")) png = keep;
  ASSERT_TRUE(render->Screenshot(png));
  int w = 0, h = 0, n = 0;
  // The 4 forces RGBA whatever the file holds, which the four-byte stride of DistinctColours
  // relies on.
  stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_GT(DistinctColours(px, static_cast<std::size_t>(w) * h), 50u);
  stbi_image_free(px);
}

// A camera's Skybox material replaces the built-in day sky; disabling it brings the day back.
TEST_F(WindowedRenderTest, ASkyboxMaterialDrawsTheSkyInItsPlace) {
  Camera* cam = AddCamera("Main", {0, 2, 0}, {-10, 0, 0});
  Skybox* sky = cam->gameObject->AddComponent<Skybox>();
  sky->material = Material::Load("Materials/Space/Sky");
  ASSERT_NE(sky->material, nullptr);
  // ASSERT_* cannot be used in a lambda that returns a value, so a failed load runs on: with px
  // null the loop adds nothing and the mean is 0, which fails the lower bounds below. A pixel of
  // 30, 60, 90 adds 60.
  auto meanBrightness = [&] {
    world.Step(2);
    auto png = world.tempDir() / "sky.png";
    EXPECT_TRUE(render->Screenshot(png));
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    double sum = 0;
    for (int i = 0; px && i < w * h; ++i) sum += (px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2]) / 3.0;
    stbi_image_free(px);
    return w * h ? sum / (w * h) : 0;
  };
  const double space = meanBrightness();
  sky->SetEnabled(false);
  const double day = meanBrightness();
  EXPECT_LT(space, 40) << "a dark sky";
  EXPECT_GT(space, 1) << "with something in it";
  EXPECT_GT(day, 150) << "the day sky without it";
}

// Each pass's draw calls are counted apart: the screen camera, its shadow maps, a camera drawing
// into a render texture (its own shadow maps included) and the overlay.
TEST_F(WindowedRenderTest, DrawCallsAreCountedByPass) {
  AddLitCubeOnGround();
  world.Step(2);
  // A copy, so the counts from before the second camera survive the later frames.
  const RenderService::DrawCalls alone = render->DrawCallsByPassLastFrame();
  EXPECT_GT(alone.mainView, 0);
  EXPECT_GT(alone.shadow, 0) << "the light casts shadows";
  EXPECT_EQ(alone.textureViews, 0);
  EXPECT_EQ(alone.effects, 0);

  Camera* rtCam = AddCamera("RT", {0, 6, 0}, {90, 0, 0});
  rtCam->targetTexture = std::make_shared<RenderTexture>(64, 64);
  world.Step(2);
  const RenderService::DrawCalls both = render->DrawCallsByPassLastFrame();
  EXPECT_EQ(both.mainView, alone.mainView) << "the second view is not the main view's";
  EXPECT_EQ(both.shadow, alone.shadow);
  EXPECT_GT(both.textureViews, 0);
  EXPECT_EQ(render->DrawCallsLastFrame(), both.Total());
}

// A target drawn only when shown (a portal's view) costs no pass once nothing drawn shows it, while
// its camera still reports what it sees; it is drawn again as soon as it is shown again.
TEST_F(WindowedRenderTest, ATargetDrawnOnlyWhenShownIsSkippedWhileNothingShowsIt) {
  AddLitCubeOnGround();
  // At x = 50 the cube lies about 81 degrees off the main camera's forward axis, so its visibility
  // has to come from this camera.
  Camera* rtCam = AddCamera("RT", {50, 6, 0}, {90, 0, 0});
  auto rt = std::make_shared<RenderTexture>(64, 64);
  rt->drawnOnlyWhenShown = true;
  rtCam->targetTexture = rt;
  MeshRenderer* far = AddShape("FarCube", "Cube", {50, 1, 0}, Lit({0.2f, 0.3f, 0.9f, 1}));
  auto screenMat = std::make_shared<Material>(Shader::Find("Unlit"));
  screenMat->SetMainTexture(rt);
  MeshRenderer* screen = AddShape("Screen", "Quad", {2.5f, 1.5f, 1}, screenMat);

  world.Step(3);
  EXPECT_GT(render->DrawCallsByPassLastFrame().textureViews, 0) << "shown, so drawn";
  EXPECT_TRUE(far->IsVisible());

  screen->gameObject->SetActive(false);
  world.Step(3);
  EXPECT_EQ(render->DrawCallsByPassLastFrame().textureViews, 0) << "shown by nothing drawn";
  EXPECT_TRUE(far->IsVisible()) << "its camera still looks";

  screen->gameObject->SetActive(true);
  world.Step(2);
  EXPECT_GT(render->DrawCallsByPassLastFrame().textureViews, 0) << "shown again";
}
