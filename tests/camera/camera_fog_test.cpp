// The depth fog on a camera: what it hands the fog shader each frame, checked against the
// camera's own rays and matrices, its material's life, the pass-through without a shader, and
// (with a display) pixels drawn through the fog shader turning to the fog colour with distance.
#include <gtest/gtest.h>

#include <cstdlib>

#include "camera/camera_fog.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_backend.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"
#include "platform/render/skybox.h"
#include "support/test_world.h"
#include "support/windowed.h"

namespace {

struct FogWorld {
  explicit FogWorld(bool windowed = false, RenderQuality quality = RenderQuality::High) {
    RenderConfig config;
    config.quality = quality;
    config.headless = !windowed;
    config.vsync = false;
    config.frameCap = 0;
    std::string error;
    auto svc = MakeRenderService(config, error);
    if (!svc) return;
    render = svc.get();
    w.engine().AddService(std::move(svc));
    Scene& s = w.NewScene("FogTest");
    SceneObject* o = s.CreateObject("Main Camera");
    o->transform.SetPosition({2, 3, -4});
    o->transform.SetEulerAngles({15, 30, 0});
    camera = o->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->nearClipPlane = 0.5f;
    fog = o->AddComponent<CameraFog>();
    fog->fogShader = Shader::Find("DepthFog");
  }
  TestWorld w;
  RenderService* render = nullptr;
  Camera* camera = nullptr;
  CameraFog* fog = nullptr;
};

TEST(CameraFogTest, HandsTheShaderTheCornerRaysAndInverseViewProjectionOfItsCamera) {
  FogWorld f;
  f.w.Step();
  ASSERT_NE(f.fog->fogMaterial, nullptr);
  const Material& m = *f.fog->fogMaterial;
  EXPECT_EQ(f.camera->depthTextureMode, DepthTextureMode::Depth);

  // Each row is the ray through a corner of the view, one unit long along the view direction.
  const Matrix4x4 corners = m.GetMatrix("_FrustumCornersRay");
  const Vector3 forward = f.camera->transform->Forward();
  const Vector2 viewport[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // bottom left, bottom right, top right, top left
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const Vector3 d = f.camera->ViewportPointToRay({viewport[row].x, viewport[row].y, 0}).direction;
    const Vector3 expected = d / Vector3::Dot(d, forward);
    const Vector4 got = corners.GetRow(row);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    EXPECT_EQ(got.w, 0);
  }

  // The inverse view-projection takes clip space back to the world: the far centre lies on the
  // view axis at the far plane.
  const Matrix4x4 inverse = m.GetMatrix("_ViewProjectionInverseMatrix");
  const Matrix4x4 direct = (f.camera->ProjectionMatrix() * f.camera->WorldToCameraMatrix()).Inverse();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(inverse.m[i], direct.m[i], 1e-4f);
  const Vector3 farCentre = inverse.MultiplyPoint({0, 0, 1});
  const Vector3 camPos = f.camera->transform->Position();
  EXPECT_NEAR(Vector3::Dot(farCentre - camPos, forward), f.camera->farClipPlane, 0.5f);

  EXPECT_EQ(m.GetFloat("_FogDensity"), 1);
  EXPECT_EQ(m.GetColor("_FogColor"), Color::White());
  EXPECT_EQ(m.GetFloat("_FogStart"), 0);
  EXPECT_EQ(m.GetFloat("_FogEnd"), 2);

  // The next frame hands over the camera as it is then.
  f.camera->transform->SetEulerAngles({0, 0, 0});
  f.fog->fogEnd = 40;
  f.w.Step();
  EXPECT_NEAR(m.GetMatrix("_FrustumCornersRay").GetRow(2).z, 1, 1e-5f);
  EXPECT_EQ(m.GetFloat("_FogEnd"), 40);
}

TEST(CameraFogTest, TheMaterialIsMadeOnceAndAgainForAnotherShader) {
  FogWorld f;
  f.w.Step();
  const auto first = f.fog->fogMaterial;
  f.w.Step(2);
  EXPECT_EQ(f.fog->fogMaterial, first);
  f.fog->fogShader = Shader::Find("ImageEffect");
  f.w.Step();
  ASSERT_NE(f.fog->fogMaterial, first);
  EXPECT_EQ(f.fog->fogMaterial->Shader(), f.fog->fogShader);
}

TEST(CameraFogTest, WithoutAShaderTheImagePassesThrough) {
  FogWorld f;
  f.fog->fogShader = nullptr;
  f.w.Step();
  EXPECT_EQ(f.fog->material(), nullptr);
  EXPECT_EQ(f.fog->fogMaterial, nullptr);
  EXPECT_EQ(static_cast<NullBackend&>(f.render->Backend()).blits, 1) << "copied to the screen unchanged";
}

// A fog opaque at the far plane hides the sky: the camera clears to the fog colour and draws no
// sky. Anything less (see-through, thinning out before the far plane, another shader, switched off)
// keeps the sky.
TEST(CameraFogTest, AFogOpaqueAtTheFarPlaneSparesTheCameraItsSky) {
  struct Case {
    const char* what;
    float alpha, density, end;
    const char* shader;
    bool enabled, skySkipped;
  } cases[] = {
      {"thick fog", 1, 1, 130, "DepthFog", true, true},
      {"thick from its density", 1, 20, 5000, "DepthFog", true, true},
      {"see-through fog", 0.8f, 1, 130, "DepthFog", true, false},
      {"fog ending past the far plane", 1, 1, 2000, "DepthFog", true, false},
      {"no density", 1, 0, 130, "DepthFog", true, false},
      {"another shader", 1, 1, 130, "ImageEffect", true, false},
      {"fog switched off", 1, 1, 130, "DepthFog", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FogWorld f;
    auto sky = std::make_shared<Material>(Shader::Find("Sky"));
    f.camera->gameObject->AddComponent<Skybox>()->material = sky;
    f.camera->clearFlags = CameraClearFlags::Skybox;
    f.camera->farClipPlane = 1000;
    f.fog->fogColor = Color{0.6f, 0.5f, 0.7f, c.alpha};
    f.fog->fogDensity = c.density;
    f.fog->fogStart = 20;
    f.fog->fogEnd = c.end;
    f.fog->fogShader = Shader::Find(c.shader);
    f.fog->SetEnabled(c.enabled);
    f.w.Step();
    const auto& backend = static_cast<NullBackend&>(f.render->Backend());
    if (c.skySkipped) {
      EXPECT_EQ(backend.lastClear, CameraClearFlags::SolidColor);
      EXPECT_EQ(backend.lastSky, nullptr);
      EXPECT_FLOAT_EQ(backend.lastClearColor.r, 0.6f);
      EXPECT_FLOAT_EQ(backend.lastClearColor.b, 0.7f);
      EXPECT_FLOAT_EQ(backend.lastClearColor.a, 1);
    } else {
      EXPECT_EQ(backend.lastClear, CameraClearFlags::Skybox);
      EXPECT_EQ(backend.lastSky, sky.get());
    }
  }
}

// At the low quality level a fog hiding the far plane, the camera's only effect, is drawn into the
// camera's pass: no full-screen pass, and the clear takes the fog colour. Otherwise the fog runs
// as an image effect.
TEST(CameraFogTest, AtLowQualityAFogHidingTheFarPlaneIsDrawnInThePass) {
  struct Case {
    const char* what;
    RenderQuality quality;
    float end;
    bool secondEffect, folded;
  } cases[] = {
      {"low quality, thick fog", RenderQuality::Low, 130, false, true},
      {"high quality", RenderQuality::High, 130, false, false},
      {"a fog thinning out before the far plane", RenderQuality::Low, 2000, false, false},
      {"another effect after the fog", RenderQuality::Low, 130, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FogWorld f(false, c.quality);
    f.camera->clearFlags = CameraClearFlags::SolidColor;
    f.camera->backgroundColor = Color::Black();
    f.fog->fogColor = Color{0.6f, 0.5f, 0.7f, 1};
    f.fog->fogStart = 20;
    f.fog->fogEnd = c.end;
    if (c.secondEffect) f.camera->gameObject->AddComponent<CameraFog>()->fogShader = Shader::Find("DepthFog");
    f.w.Step();
    const auto& backend = static_cast<NullBackend&>(f.render->Backend());
    EXPECT_EQ(backend.lastFogged, c.folded);
    EXPECT_EQ(backend.blits, c.folded ? 0 : (c.secondEffect ? 2 : 1));
    if (c.folded) EXPECT_FLOAT_EQ(backend.lastClearColor.g, 0.5f) << "what the camera clears to lies in the fog";
  }
}

// Two white walls, one near and one far, drawn into a render texture through the fog: the far one
// turns red, the near one hardly, the empty background (at the far plane) wholly. The same at
// both quality levels, the low one drawing the fog in the pass itself.
TEST(CameraFogWindowedTest, PixelsTurnToTheFogColourWithDistance) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  IgnoreDriverLeaks();
  for (RenderQuality quality : {RenderQuality::High, RenderQuality::Low}) {
    SCOPED_TRACE(quality == RenderQuality::Low ? "low quality" : "high quality");
    FogWorld f(true, quality);
    ASSERT_NE(f.render, nullptr) << "a display is set but no GL window opens";
    f.camera->transform->SetPosition({0, 0, 0});
    f.camera->transform->SetEulerAngles({0, 0, 0});
    f.camera->clearFlags = CameraClearFlags::SolidColor;
    f.camera->backgroundColor = Color::Black();
    auto rt = std::make_shared<RenderTexture>(160, 90);
    f.camera->targetTexture = rt;
    f.fog->fogColor = Color{1, 0, 0, 1};
    f.fog->fogStart = 2;
    f.fog->fogEnd = 60;
    auto white = std::make_shared<Material>(Shader::Find("Unlit"));
    Scene& s = f.w.scene();
    for (auto [x, z] : {std::pair{-6.0f, 8.0f}, std::pair{30.0f, 50.0f}}) {
      SceneObject* wall = s.CreateObject("Wall");
      wall->transform.SetPosition({x, 0, z});
      wall->transform.SetLocalScale({z, z, 1});
      wall->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn("Cube");
      wall->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
    }
    f.w.Step(2);
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(f.render->ReadPixels(*rt, px));
    auto at = [&](float u, float v) {
      const std::size_t i = (static_cast<std::size_t>(v * 89) * 160 + static_cast<std::size_t>(u * 159)) * 4;
      return Color{px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1};
    };
    const Color near = at(0.2f, 0.5f), far = at(0.8f, 0.5f), background = at(0.5f, 0.99f);
    EXPECT_GT(near.g, 0.75f) << "the near wall stays almost white";
    EXPECT_LT(far.g, 0.35f) << "the far wall takes the fog";
    EXPECT_GT(far.r, 0.9f);
    EXPECT_LT(far.g, near.g);
    EXPECT_GT(background.r, 0.95f) << "the background lies in the full fog";
    EXPECT_LT(background.g, 0.05f);
  }
}

}  // namespace
