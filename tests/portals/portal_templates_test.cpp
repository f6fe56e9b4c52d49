// The shipped portal pair template as a course places it: the far side shows on the entrance,
// the player driven into the entrance comes out of the exit going on, and the frame is deadly.
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"
#include "portals/portal_camera.h"
#include "portals/portal_texture_setup.h"
#include "support/test_world.h"

namespace {

// Looks the path up below `o`, not in the whole scene. A path that doesn't resolve gives null, and
// the calls below use the result at once, so their paths have to match the template's child names.
SceneObject* Child(SceneObject* o, std::string_view path) {
  Transform* t = o->transform.Find(path);
  return t ? t->Owner() : nullptr;
}

TEST(PortalTemplatesTest, TheShippedPairShowsTheFarSideAndCarriesThePlayerOn) {
  TestWorld w;
  RenderConfig config;
  config.headless = true;
  std::string error;
  w.engine().AddService(MakeRenderService(config, error));
  Scene& s = w.NewScene("PortalTemplate");
  SceneObject* player = s.CreateObject("Player");
  player->SetTag("Player");
  // Ten short of the pair's z of 30, and one unit off centre so that a lost sideways offset would
  // show at the exit.
  player->transform.SetPosition({1, 0.5f, 20});
  auto* rb = player->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  player->AddComponent<BoxCollider>();
  SceneObject* holder = s.CreateObject("CameraHolder");
  SceneObject* cam = s.CreateObject("Main Camera", &holder->transform);
  cam->SetTag("MainCamera");
  cam->transform.SetLocalPosition({0, 3, -12});
  auto* mainCamera = cam->AddComponent<Camera>();

  SceneObject* pairTemplate = s.LoadTemplate("Prefabs/Portals/PortalPair");
  ASSERT_NE(pairTemplate, nullptr) << w.log().Dump();
  SceneObject* pair = Instantiate(pairTemplate, Vector3(0, 0, 30), Quaternion::Identity());
  EXPECT_EQ(pair->Tag(), "PortalPairs");
  // The pair is unrotated at z = 30, so the exit stands at (8, 0, 80) in the world. The sideways 8
  // makes a carried offset differ from an unchanged x: the player entering at x = 1 has to come
  // out at 1 + 8 = 9.
  Child(pair, "PortalOut")->transform.SetLocalPosition({8, 0, 50});
  for (const char* path : {"PortalIn/Camera", "PortalOut/Camera"})
    Child(pair, path)->GetComponent<PortalCamera>()->playerCamera = mainCamera->transform;
  // Created after the pair, as a scene load creates it.
  SceneObject* views = s.CreateObject("PortalViews");
  // Inactive while it is filled, so that the shader is already set when activation runs the
  // component's creation callbacks.
  views->SetActive(false);
  views->AddComponent<PortalTextureSetup>()->CameraMatShader = Shader::Find("PortalPlane");
  views->SetActive(true);
  w.Step(3);

  auto* inPlane = Child(pair, "PortalIn/GFX/RenderPlane")->GetComponent<MeshRenderer>();
  const Camera* outCamera = Child(pair, "PortalOut/Camera")->GetComponent<Camera>();
  ASSERT_NE(inPlane->SharedMaterial(), nullptr);
  EXPECT_EQ(inPlane->SharedMaterial()->MainTexture(), outCamera->targetTexture);
  EXPECT_TRUE(Child(pair, "PortalIn/GFX")->ActiveSelf()) << "seen and near: the view is on";
  // The camera at the exit stands to it as the player's camera to the entrance.
  const Vector3 offset = outCamera->transform->Position() - Child(pair, "PortalOut")->transform.Position();
  const Vector3 expected = cam->transform.Position() - Child(pair, "PortalIn")->transform.Position();
  EXPECT_LT((offset - expected).Magnitude(), 1e-3f);

  rb->SetVelocity({0, 0, 12});
  // 40 lies between the entrance and the exit, so the loop ends on the frame of the jump. Without
  // a jump it ends just past 40, or after 120 frames, and the check for z above 80 fails.
  for (int i = 0; i < 120 && player->transform.Position().z < 40; ++i) w.Step();
  const Vector3 out = player->transform.Position();
  EXPECT_GT(out.z, 80.0f) << "came out of the exit";
  EXPECT_LT(out.z, 81.0f);
  EXPECT_NEAR(out.x, 9, 1e-3f) << "keeping its offset";
  // At 12 units a second this adds about 12, from just over 80 to about 92. A trip back through
  // the pair would leave the player far short of 90.
  w.StepSeconds(1);
  EXPECT_GT(player->transform.Position().z, 90.0f) << "going on, not sent back";

  for (const char* post : {"PortalIn/PostLeft", "PortalIn/PostRight", "PortalIn/Lintel", "PortalOut/PostLeft"})
    EXPECT_EQ(Child(pair, post)->Tag(), "Obstacle") << post;
}

}  // namespace
