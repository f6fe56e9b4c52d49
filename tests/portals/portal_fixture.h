#pragma once
// A pair of portals built in code as a level holds them, with the renderer added (headless), so
// visibility callbacks run: the pair object tagged "PortalPairs" with portals "A" and "B", each
// with its enabler, "GFX/RenderPlane", a frame carrying the camera saver, a camera and a trigger
// with its teleporter naming the other portal's trigger; the player body and its camera rig.
//
// The portals face the course (+z) alike; their triggers are turned half a turn against each
// other, with A's up direction towards the approach (-z) and B's away from it, so the player who
// passes A's plane comes out of B going on.
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"
#include "portals/portal_camera.h"
#include "portals/portal_camera_saver.h"
#include "portals/portal_enabler.h"
#include "portals/portal_teleporter.h"
#include "portals/portal_texture_setup.h"
#include "portals/renderer_plane_enabler.h"
#include "support/test_world.h"

struct PortalSide {
  SceneObject* portal = nullptr;
  PortalEnabler* enabler = nullptr;
  SceneObject* gfx = nullptr;
  MeshRenderer* plane = nullptr;
  PortalCameraSaver* saver = nullptr;
  Camera* camera = nullptr;
  PortalCamera* portalCamera = nullptr;
  SceneObject* trigger = nullptr;
  PortalTeleporter* teleporter = nullptr;
};

struct PortalPairWorld {
  // Headless with the renderer (for visibility); `drawLists` fills the cameras' draw lists too.
  // Frames of 0.02 s run one physics step each.
  explicit PortalPairWorld(Vector3 a = {0, 0, 20}, Vector3 b = {0, 0, 60}, bool drawLists = false,
                           float frameTime = 1.0f / 60.0f)
      : world({}, frameTime) {
    RenderConfig config;
    config.headless = true;
    config.headlessDrawLists = drawLists;
    std::string error;
    auto svc = MakeRenderService(config, error);
    render = svc.get();
    world.engine().AddService(std::move(svc));
    Scene& s = world.NewScene("PortalTest");
    root = s.CreateObject("Level");
    root->SetActive(false);

    player = s.CreateObject("Player", &root->transform);
    player->SetTag("Player");
    player->transform.SetPosition({0, 0.5f, 0});
    body = player->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    player->AddComponent<BoxCollider>();
    SceneObject* holder = s.CreateObject("CameraHolder", &root->transform);
    holder->transform.SetPosition({0, 3, -8});
    holder->transform.SetEulerAngles({10, 0, 0});
    mainCamera = holder->AddComponent<Camera>();
    mainCamera->gameObject->SetTag("MainCamera");

    pair = s.CreateObject("Pair", &root->transform);
    pair->SetTag("PortalPairs");
    A = MakeSide(s, "A", a, Quaternion::Euler(-90, 0, 0));
    B = MakeSide(s, "B", b, Quaternion::Euler(-90, 180, 0));
    Link(A, B);
    Link(B, A);
    setup = root->AddComponent<PortalTextureSetup>();
    setup->CameraMatShader = Shader::Find("PortalPlane");
  }

  // Activates everything (creation runs as on a scene load) and runs the first frame.
  void Start() {
    root->SetActive(true);
    world.Step();
  }

  PortalSide MakeSide(Scene& s, const char* name, Vector3 at, Quaternion triggerRotation) {
    PortalSide side;
    side.portal = s.CreateObject(name, &pair->transform);
    side.portal->transform.SetPosition(at);
    side.enabler = side.portal->AddComponent<PortalEnabler>();
    side.gfx = s.CreateObject("GFX", &side.portal->transform);
    side.enabler->GFX = side.gfx;
    SceneObject* plane = s.CreateObject("RenderPlane", &side.gfx->transform);
    plane->transform.SetLocalPosition({0, 2, 0});
    plane->transform.SetLocalScale({4, 4, 1});
    plane->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn("Quad");
    side.plane = plane->AddComponent<MeshRenderer>();
    plane->AddComponent<RendererPlaneEnabler>();
    SceneObject* frame = s.CreateObject("Frame", &side.portal->transform);
    frame->transform.SetLocalPosition({0, 2, 0});
    frame->transform.SetLocalScale({5, 5, 0.2f});
    frame->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn("Cube");
    frame->AddComponent<MeshRenderer>();
    side.saver = frame->AddComponent<PortalCameraSaver>();
    SceneObject* cam = s.CreateObject("Camera", &side.portal->transform);
    side.camera = cam->AddComponent<Camera>();
    side.portalCamera = cam->AddComponent<PortalCamera>();
    side.trigger = s.CreateObject("Trigger", &side.portal->transform);
    side.trigger->transform.SetLocalPosition({0, 1, 0});
    side.trigger->transform.SetRotation(triggerRotation);
    auto* box = side.trigger->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({4, 1.5f, 3});  // 1.5 deep along z once turned
    side.teleporter = side.trigger->AddComponent<PortalTeleporter>();
    return side;
  }

  static void Link(PortalSide& from, PortalSide& to) {
    from.portalCamera->portal = &from.portal->transform;
    from.portalCamera->otherPortal = &to.portal->transform;
    from.teleporter->reciever = &to.trigger->transform;
  }

  TestWorld world;
  RenderService* render = nullptr;
  SceneObject* root = nullptr;
  SceneObject* player = nullptr;
  RigidBody* body = nullptr;
  Camera* mainCamera = nullptr;
  SceneObject* pair = nullptr;
  PortalSide A, B;
  PortalTextureSetup* setup = nullptr;
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
