// What a camera pass leaves out: blended draws whose shader fades with a colour the material holds
// at alpha 0 (a space boundary far from the player), meshes and CPU-built triangles alike.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "support/test_world.h"

namespace {

TEST(FadedOutDrawTest, BlendedDrawsFadedToNothingAreLeftOut) {
  TestWorld world;
  DrawList list(CameraView{});
  auto cube = Mesh::BuiltIn("Cube");
  for (const char* shader : {"Transparent", "Boundary", "Particle", "ParticleAdditive", "Swirl"}) {
    SCOPED_TRACE(shader);
    auto material = std::make_shared<Material>(Shader::Find(shader));
    ASSERT_NE(material->Shader(), nullptr);
    const DynamicVertex v{};
    for (float alpha : {0.0f, 0.02f}) {
      list.Reset(CameraView{});
      material->SetMainColor(Color{1, 1, 1, alpha});
      list.DrawMesh(*cube, *material, Matrix4x4::Identity());
      list.DrawTriangles({v, v, v}, *material, Vector3::Zero());
      EXPECT_EQ(list.transparent.size(), alpha > 0 ? 1u : 0u) << "alpha " << alpha;
      EXPECT_EQ(list.dynamic.size(), alpha > 0 ? 1u : 0u) << "alpha " << alpha;
    }
  }
  // An opaque shader hides what is behind it whatever its colour's alpha.
  auto standard = std::make_shared<Material>(Shader::Find("Standard"));
  standard->SetMainColor(Color{1, 1, 1, 0});
  list.Reset(CameraView{});
  list.DrawMesh(*cube, *standard, Matrix4x4::Identity());
  EXPECT_EQ(list.opaque.size(), 1u);
}

}  // namespace
