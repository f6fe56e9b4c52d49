#pragma once
// A headless (or, for Windowed tests, real) world with the renderer added and helpers to build
// cameras and boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_backend.h"
#include "platform/render/render_service.h"
#include "support/test_world.h"

class RenderWorldTest : public ::testing::Test {
 protected:
  // Headless unless `windowed`; windowed returns false (test should skip) without a display.
  bool Start(bool windowed = false) {
    RenderConfig config;
    config.headless = !windowed;
    config.vsync = false;
    config.frameCap = 0;
    config.headlessDrawLists = headlessDrawLists;
    config.width = 640;
    config.height = 360;
    if (!windowed) {
      config.width = 1280;
      config.height = 720;
    }
    std::string error;
    auto svc = MakeRenderService(config, error);
    if (!svc) return false;
    render = svc.get();
    world.engine().AddService(std::move(svc));
    scene = &world.NewScene();
    return true;
  }
  NullBackend& Null() { return static_cast<NullBackend&>(render->Backend()); }

  Camera* AddCamera(const char* name, Vector3 pos, Vector3 euler = {}) {
    SceneObject* o = scene->CreateObject(name);
    o->transform.SetPosition(pos);
    o->transform.SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  MeshRenderer* AddShape(const char* name, const char* mesh, Vector3 pos, std::shared_ptr<Material> mat) {
    SceneObject* o = scene->CreateObject(name);
    o->transform.SetPosition(pos);
    o->AddComponent<MeshFilter>()->mesh = Mesh::BuiltIn(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
  }
  static std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>(Shader::Find("Standard"));
    m->SetMainColor(c);
    return m;
  }

  TestWorld world;
  // Headless, fill every camera's draw list, so the null backend counts what would be drawn.
  bool headlessDrawLists = false;
  RenderService* render = nullptr;
  Scene* scene = nullptr;
};
