// Portal views through the engine, headless with the renderer: each plane shows the other
// camera's image, the portal cameras follow the player's camera, and the graphics come and go
// with the distance along z and with what is on screen.
#include <gtest/gtest.h>

#include "portal_fixture.h"
#include "platform/render/material.h"

namespace {

const Texture* PlaneTexture(const PortalSide& s) {
  const auto& m = s.plane->SharedMaterial();
  return m ? m->MainTexture().get() : nullptr;
}

TEST(PortalViewsTest, EachPlaneShowsTheOtherPortalsCameraAtScreenSize) {
  PortalPairWorld p;
  p.Start();
  ASSERT_EQ(p.setup->cameras.size(), 1u);
  ASSERT_EQ(p.setup->cameras[0].size(), 2u);
  EXPECT_EQ(p.setup->cameras[0][0].Get(), p.A.camera);
  for (const PortalSide* s : {&p.A, &p.B}) {
    ASSERT_NE(s->camera->targetTexture, nullptr);
    EXPECT_EQ(s->camera->targetTexture->Width(), RenderService::ScreenWidth());
    EXPECT_EQ(s->camera->targetTexture->Height(), RenderService::ScreenHeight());
    EXPECT_EQ(s->camera->targetTexture->Depth(), 24);
    EXPECT_EQ(s->plane->SharedMaterial()->Shader(), p.setup->CameraMatShader);
  }
  EXPECT_EQ(PlaneTexture(p.A), p.B.camera->targetTexture.get());
  EXPECT_EQ(PlaneTexture(p.B), p.A.camera->targetTexture.get());
}

TEST(PortalViewsTest, APairWithOneCameraIsLeftAloneWithAnError) {
  PortalPairWorld p;
  p.B.camera->gameObject->SetActive(false);
  p.Start();
  EXPECT_TRUE(p.world.log().Contains(LogLevel::Error, "needs two"));
  EXPECT_EQ(p.A.camera->targetTexture, nullptr);
  EXPECT_EQ(p.A.plane->SharedMaterial(), nullptr);
}

// The camera at A stands to A as the player's camera stands to B, looking the player's way turned
// about the vertical by the angle between the portals; it follows a camera moved in the same frame.
TEST(PortalViewsTest, PortalCameraStandsToItsPortalAsThePlayersCameraToTheOther) {
  struct Case {
    float turnB;      // yaw of portal B
    float turnedBy;   // how far the view is turned
  } cases[] = {{0, 0}, {180, 180}, {-90, 90}};
  for (const Case& k : cases) {
    SCOPED_TRACE("B turned " + std::to_string(k.turnB));
    PortalPairWorld p({5, 0, 20}, {-3, 1, 70});
    p.B.portal->transform.SetEulerAngles({0, k.turnB, 0});
    p.Start();
    Transform& holder = *p.mainCamera->transform;
    EXPECT_EQ(p.A.portalCamera->playerCamera.Get(), &holder) << "found by ancestry";
    holder.SetPosition({1, 4, 30});
    holder.SetEulerAngles({12, 20, 0});
    p.world.Step();
    const Transform& cam = *p.A.camera->transform;
    ExpectNear(cam.Position() - p.A.portal->transform.Position(), holder.Position() - p.B.portal->transform.Position());
    const Vector3 expected = Quaternion::AngleAxis(k.turnedBy, Vector3::Up()) * holder.Forward();
    ExpectNear(cam.Forward(), expected);
    EXPECT_NEAR(cam.Up().y, std::cos(12 * Mathf::Deg2Rad), 1e-3f) << "upright";
  }
}

// Portal A stands 20 ahead of the player and in view of the main camera.
TEST(PortalViewsTest, GraphicsNeedTheSaversReportAndThePlayerNearAlongZ) {
  PortalPairWorld p;
  EXPECT_TRUE(p.A.gfx->ActiveSelf());
  p.Start();
  p.world.Step(2);
  EXPECT_TRUE(p.A.enabler->isVisible) << "the frame outside GFX is in view";
  EXPECT_TRUE(p.A.gfx->ActiveSelf());
  EXPECT_TRUE(p.world.log().Contains(LogLevel::Info, "Framevisible"));

  // Far to the side but level on z still counts as near.
  p.player->transform.SetPosition({500, 0.5f, 20});
  p.world.Step(2);
  EXPECT_TRUE(p.A.gfx->ActiveSelf());

  // Beyond the distance along z: off, and on again once back within it.
  p.player->transform.SetPosition({0, 0.5f, -90});
  p.world.Step(2);
  EXPECT_FALSE(p.A.gfx->ActiveSelf());
  p.player->transform.SetPosition({0, 0.5f, 0});
  p.world.Step(2);
  EXPECT_TRUE(p.A.gfx->ActiveSelf()) << "the plane going dark with its graphics does not count as off screen";

  // Off screen: off, with the player right in front; on again when it comes back into view.
  p.mainCamera->transform->SetEulerAngles({0, 180, 0});
  p.A.camera->SetEnabled(false);  // its own camera would see the frame too
  p.B.camera->SetEnabled(false);
  p.world.Step(2);
  EXPECT_FALSE(p.A.enabler->isVisible);
  EXPECT_FALSE(p.A.gfx->ActiveSelf());
  p.mainCamera->transform->SetEulerAngles({10, 0, 0});
  p.world.Step(2);
  EXPECT_TRUE(p.A.gfx->ActiveSelf());
}

TEST(PortalViewsTest, UpdateRateOneChecksOnceASecond) {
  PortalPairWorld p;
  p.A.enabler->UpdateRate = 1;
  p.Start();
  p.world.StepSeconds(1.1f);
  ASSERT_TRUE(p.A.gfx->ActiveSelf());
  p.player->transform.SetPosition({0, 0.5f, -200});
  p.world.StepSeconds(0.5f);
  EXPECT_TRUE(p.A.gfx->ActiveSelf()) << "no check yet";
  p.world.StepSeconds(0.6f);
  EXPECT_FALSE(p.A.gfx->ActiveSelf());
}

TEST(PortalViewsTest, ASaverWithoutEnablerSaysSoAndDoesNothing) {
  PortalPairWorld p;
  SceneObject* stray = p.world.scene().CreateObject("Stray", &p.root->transform);
  stray->transform.SetPosition({0, 2, 20});
  stray->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn("Cube");
  stray->AddComponent<MeshRenderer>();
  stray->AddComponent<PortalCameraSaver>();
  p.Start();
  p.world.Step(2);
  EXPECT_TRUE(p.world.log().Contains(LogLevel::Warning, "Straydoes not have portal enabler assigned so finding from parents."));
  EXPECT_TRUE(p.world.log().Contains(LogLevel::Error, "Stray did not find PortalEnabler in parent!"));
  EXPECT_FALSE(p.world.log().Contains(LogLevel::Info, "Strayvisible"));
}

}  // namespace
