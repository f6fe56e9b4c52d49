// A level's chapter look: sky, ambient light and scenery, built on the first frame and only drawn.
#include <gtest/gtest.h>

#include "looks/chapter_look.h"
#include "looks/scenery_layout.h"
#include "looks/scenery_renderer.h"
#include "camera/camera_fog.h"
#include "core/hub.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_service.h"
#include "platform/render/skybox.h"
#include "support/test_world.h"

namespace {
// Cameras that draw into a texture are passed over even when tagged MainCamera, so what comes back
// is the one that draws to the screen. Inactive cameras count too, and null means no match, which
// is why each caller asserts the result before using it.
Camera* MainCamera(Scene& s) {
  for (Camera* c : s.FindObjectsOfType<Camera>(true))
    if (c->gameObject->Tag() == "MainCamera" && !c->targetTexture) return c;
  return nullptr;
}
}  // namespace

TEST(ChapterLookTest, EachChapterDressesItsFirstCourse) {
  struct Case {
    const char* scene;
    const char* skyShader;  // the sky the main camera ends with
  };
  // Space1 is the one case that must end with the SpaceSky shader; the other four share Sky and
  // differ only in their scene.
  for (const Case& c : {Case{"Normal1", "Sky"}, Case{"Timing1", "Sky"}, Case{"Space1", "SpaceSky"},
                        Case{"Portal1", "Sky"}, Case{"FinalLevel1", "Sky"}}) {
    SCOPED_TRACE(c.scene);
    TestWorld w;
    RenderConfig rc;
    rc.headless = true;
    std::string error;
    w.engine().AddService(MakeRenderService(rc, error));
    RenderService* render = RenderService::Current();
    // Read before the scene loads, because the look overwrites the service's ambient colour. The
    // later comparison passes as soon as red or blue differs from this value.
    const Color defaultSky = render->ambientSky;
    ASSERT_TRUE(w.Load(c.scene));
    w.Step(2);
    auto* look = Hub::OnGameManager<ChapterLook>();
    ASSERT_NE(look, nullptr);
    Camera* cam = MainCamera(w.scene());
    ASSERT_NE(cam, nullptr);
    Skybox* sky = cam->gameObject->GetComponent<Skybox>();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(sky->material, nullptr);
    EXPECT_EQ(sky->material->Shader()->Name(), c.skyShader);
    EXPECT_FALSE(render->ambientSky.r == defaultSky.r && render->ambientSky.b == defaultSky.b) << "the sky's ambient";

    SceneObject* scenery = look->Scenery();
    ASSERT_NE(scenery, nullptr);
    auto* r = scenery->GetComponent<SceneryRenderer>();
    ASSERT_NE(r, nullptr);
    // Copies and batches are bounded from opposite sides: there must be more than 20 pieces of
    // scenery, yet they must fit in at most 16 batches, so pieces have to share batches once there
    // are more of them than that.
    EXPECT_GT(r->Copies(), 20u);
    EXPECT_LE(r->Batches().size(), 16u) << "few batches: each is one instanced draw";
    EXPECT_TRUE(scenery->GetComponentsInChildren<Collider>(true).empty()) << "scenery never collides";
    // Distance fog on the screen camera: the horizon's colour, or the course's own fog kept.
    auto* fog = cam->gameObject->GetComponent<CameraFog>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::Depth);
    // Only Normal1, Timing1 and Portal1 get past this test. Space1 has another sky shader, and
    // FinalLevel1 is left out by name, so for those two the fog only has to exist.
    if (std::string(c.skyShader) == "Sky" && std::string(c.scene) != "FinalLevel1") {
      const Vector4 horizon = sky->material->GetVector("_HorizonColor");
      EXPECT_FLOAT_EQ(fog->fogColor.r, horizon.x);
      EXPECT_FLOAT_EQ(fog->fogColor.b, horizon.z);
      EXPECT_GT(fog->fogEnd, cam->farClipPlane) << "the sky still shows through";
    }
    EXPECT_FALSE(w.log().Contains(LogLevel::Warning, "Looks:"));
    EXPECT_FALSE(w.log().Contains(LogLevel::Error, ""));
  }
}

// The layout is the same for a seed, another for another seed, and nothing above the track's top
// stands over its corridor (the player's way and view stay clear).
TEST(SceneryLayoutTest, FixedBySeedAndClearOfTheTrack) {
  std::vector<SceneryLayer> layers(4);
  const SceneryShape shapes[] = {SceneryShape::Pillars, SceneryShape::Islands, SceneryShape::Silhouettes, SceneryShape::Planets};
  for (int i = 0; i < 4; ++i) {
    layers[i].shape = shapes[i];
    layers[i].count = 60;
    // Layer 0, the pillars, alone gets a negative near distance; the other three layers start at
    // 5. The corridor check below therefore matters most for the pillars.
    layers[i].distance = i == 0 ? Vector2{-6, 40} : Vector2{5, 80};
  }
  // The track spans x from -6 to 6 and z from -10 to 230, with its top at y = 0. The limits in the
  // loop below repeat these numbers, so change them together.
  const Bounds course = Bounds::FromMinMax({-6, -1, -10}, {6, 0, 230});
  const std::vector<SceneryPiece> a = LayOutScenery(layers, course, 7), b = LayOutScenery(layers, course, 7),
                                  c = LayOutScenery(layers, course, 8);
  // Four layers of 60 give 240 pieces, and the second piece of each of the 60 islands brings the
  // total to 300.
  ASSERT_EQ(a.size(), 60u * 5);  // an island is a slab and a rock
  ASSERT_EQ(a.size(), b.size());
  int moved = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position.x, b[i].position.x);
    EXPECT_EQ(a[i].position.z, b[i].position.z);
    moved += a[i].position.x != c[i].position.x;
    // The piece's box is an origin-centred box put through its position, rotation and scale. For a
    // turned piece the axis-aligned result can be larger than the piece itself, which makes the
    // check stricter.
    const Bounds box = Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}.Transformed(
        Matrix4x4::TRS(a[i].position, a[i].rotation, a[i].scale));
    // The corridor is the track widened by 1 on each side, so a box reaching into x from -7 to 7
    // counts as over it.
    const bool overCorridor = box.Min().x < 6 + 1 && box.Max().x > -6 - 1;
    // The limit lies 2 below the track's top: a box ending at y = -2.5 may pass under the
    // corridor, one ending at -1.5 may not.
    const bool aboveTop = box.Max().y > 0 - 2;
    const bool alongCourse = box.Max().z > -10 && box.Min().z < 230;
    // Both checks forbid the same thing, a piece that is over the corridor, above the limit and
    // beside the course's length all at once. They differ only in the message shown on failure.
    if (a[i].layer == 0 && overCorridor && alongCourse) EXPECT_FALSE(aboveTop) << "pillar " << i;
    if (a[i].layer != 0 && alongCourse) EXPECT_FALSE(overCorridor && aboveTop) << "piece " << i << " of layer " << a[i].layer;
  }
  // Of the 300 pieces, more than 200 must have another x under seed 8 than under seed 7; a few may
  // coincide.
  EXPECT_GT(moved, 200) << "another seed, another layout";
}

// A course that brings its own fog keeps it.
TEST(ChapterLookTest, ACoursesOwnFogStays) {
  TestWorld w;
  ASSERT_TRUE(w.Load("Portal4"));
  Camera* cam = MainCamera(w.scene());
  ASSERT_NE(cam, nullptr);
  auto* before = cam->gameObject->GetComponent<CameraFog>();
  ASSERT_NE(before, nullptr);
  // Taken after the load but before the first step, while the fog still has the scene's own value,
  // since the look is built on the first frame.
  const float end = before->fogEnd;
  w.Step(2);
  // A count of one shows that no second fog was added beside the course's own; the next line shows
  // that the existing one was not altered.
  EXPECT_EQ(cam->gameObject->GetComponents<CameraFog>().size(), 1u);
  EXPECT_EQ(cam->gameObject->GetComponent<CameraFog>()->fogEnd, end);
}

// Low quality leaves the fog pass out; the rest of the look stays.
TEST(ChapterLookTest, LowQualityDrawsNoFog) {
  TestWorld w;
  RenderConfig rc;
  rc.headless = true;
  // The quality goes into the config before the render service is made from it, and the service is
  // in place before the scene loads.
  rc.quality = RenderQuality::Low;
  std::string error;
  w.engine().AddService(MakeRenderService(rc, error));
  ASSERT_TRUE(w.Load("Normal1"));
  w.Step(2);
  Camera* cam = MainCamera(w.scene());
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->gameObject->GetComponent<CameraFog>(), nullptr);
  ASSERT_NE(cam->gameObject->GetComponent<Skybox>(), nullptr);
  EXPECT_NE(cam->gameObject->GetComponent<Skybox>()->material, nullptr);
}
