/*
 * Exercises materials and the shaders behind them, from parameter lookup and copying to shader
 * parsing and material files. A value set on the material wins over the default its shader
 * declares, and a name known to neither reads as a neutral value such as 0 or the identity matrix.
 * The file tests write a small data folder, point the global Resources root at it and put the old
 * root back as their last step, so later tests find the real data.
 */
#include "render_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_loader.h"

class MaterialTest : public RenderWorldTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
};

TEST_F(MaterialTest, ParametersFallBackToShaderDefaults) {
  auto shader = Shader::Find("Transparent");
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(shader->IsSupported());
  EXPECT_EQ(shader->Queue(), RenderQueue::Transparent);
  Material m(shader);
  EXPECT_EQ(m.Shader(), shader);
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_TRUE(m.HasProperty("_MainTex"));
  EXPECT_FALSE(m.HasProperty("_Glossiness"));
  EXPECT_FLOAT_EQ(m.MainColor().a, 0.5f) << "the shader's declared default";
  // Declared is not the same as set: HasProperty is true for _MainTex although no texture is there
  // yet.
  EXPECT_EQ(m.MainTexture(), nullptr);
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0);

  // The shader does not declare _Glossiness, yet the material stores it and from then on reports
  // having it.
  m.SetFloat("_Glossiness", 0.25f);
  EXPECT_TRUE(m.HasProperty("_Glossiness"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
  m.SetMatrix("_Warp", Matrix4x4::Translate({1, 2, 3}));
  EXPECT_EQ(m.GetMatrix("_Warp"), Matrix4x4::Translate({1, 2, 3}));
  EXPECT_EQ(m.GetMatrix("_None"), Matrix4x4::Identity());
  auto tex = std::make_shared<Texture2D>(2, 2);
  m.SetMainTexture(tex);
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
}

TEST_F(MaterialTest, CopiesAreIndependent) {
  Material a(Shader::Find("Standard"));
  a.SetMainColor(Color::Red());
  a.SetFloat("_F", 1);
  Material b(a);
  b.SetMainColor(Color::Green());
  b.SetFloat("_F", 2);
  // Both materials point at the same shader until here. Setting another one swaps the pointer in b
  // and leaves the Standard shader, and so a, as it was.
  b.SetShader(Shader::Find("Unlit"));
  EXPECT_EQ(a.MainColor(), Color::Red());
  EXPECT_FLOAT_EQ(a.GetFloat("_F"), 1);
  EXPECT_EQ(a.Shader()->Name(), "Standard");
  EXPECT_EQ(b.MainColor(), Color::Green());
  EXPECT_EQ(b.Shader()->Name(), "Unlit");
}

TEST_F(MaterialTest, RendererMaterialIsAPrivateCopyMadeOnFirstAccess) {
  auto shared = Lit(Color::White());
  MeshRenderer* r1 = AddShape("A", "Cube", {0, 0, 5}, shared);
  MeshRenderer* r2 = AddShape("B", "Cube", {0, 0, 5}, shared);
  // The first GetMaterial call clones the shared material and puts the clone in the renderer's
  // slot, so SharedMaterial on r1 returns the clone afterwards too. r2 never asks and stays on the
  // original, which is why the blue set below must not reach it.
  auto own = r1->GetMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(r1->GetMaterial(), own) << "one copy, kept";
  own->SetMainColor(Color::Blue());
  EXPECT_EQ(shared->MainColor(), Color::White());
  EXPECT_EQ(r2->SharedMaterial(), shared);
  EXPECT_EQ(r1->SharedMaterial(), own);
  // Setting a shared material again drops the private copy.
  r1->SetSharedMaterial(shared);
  EXPECT_NE(r1->GetMaterial(), shared);
}

TEST_F(MaterialTest, ShaderFilesAreCheckedAndNamesConfined) {
  std::string error;
  // A refused shader gives null and leaves the reason in error. Here the fragment stage is absent,
  // so the message names it.
  EXPECT_EQ(Shader::Parse("X", "@vertex\nvoid main(){}\n", error), nullptr);
  EXPECT_NE(error.find("@fragment"), std::string::npos);
  EXPECT_EQ(Shader::Parse("X", "@blend Sometimes\n@vertex\nv\n@fragment\nf\n", error), nullptr);
  EXPECT_NE(error.find("line 1"), std::string::npos);
  auto ok = Shader::Parse("X", "@cull Off\n@property _Size Float 2.5\n@vertex\nv\n@fragment\nf\n", error);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Cull(), CullMode::Off);
  // The material sets nothing itself, so 2.5 comes from the @property line.
  EXPECT_FLOAT_EQ(Material(ok).GetFloat("_Size"), 2.5f);
  // Shared helpers reach both stages, ahead of each stage's own code, wherever they are written.
  auto shared = Shader::Parse("X", "@vertex\nv\n@common\nfloat F();\n@fragment\nf\n", error);
  ASSERT_NE(shared, nullptr);
  // The @common block stands between the two stages in the text but is put in front of both, so
  // its declaration is known before the stage code that uses it.
  EXPECT_EQ(shared->VertexSource(), "float F();\nv\n");
  EXPECT_EQ(shared->FragmentSource(), "float F();\nf\n");
  // The vertex stage has a heading but no code. The common block does not count as its body, so
  // the shader is refused.
  EXPECT_EQ(Shader::Parse("X", "@common\nfloat F();\n@vertex\n@fragment\nf\n", error), nullptr);

  // A blended shader fading with a colour's alpha: a material at alpha 0 would leave no trace.
  auto fading = Shader::Parse("X", "@blend Alpha\n@fade _Tint\n@property _Tint Color 1 1 1 1\n@vertex\nv\n@fragment\nf\n", error);
  ASSERT_NE(fading, nullptr) << error;
  Material tint(fading);
  // The tint has no _Tint of its own yet, so the check reads the declared default, whose alpha is
  // 1.
  EXPECT_FALSE(fading->FadedOut(tint)) << "the declared default is opaque";
  tint.SetColor("_Tint", Color{1, 1, 1, 0});
  EXPECT_TRUE(fading->FadedOut(tint));
  EXPECT_FALSE(ok->FadedOut(tint)) << "a shader without @fade never fades out";
  // @fade needs a blended shader and a declared property of type Color. The three texts break this
  // in turn: no @blend, an undeclared name, and a Float.
  for (const char* bad : {"@fade _Tint\n@property _Tint Color 1 1 1 1\n@vertex\nv\n@fragment\nf\n",
                          "@blend Alpha\n@fade _Missing\n@vertex\nv\n@fragment\nf\n",
                          "@blend Alpha\n@fade _Size\n@property _Size Float 1\n@vertex\nv\n@fragment\nf\n"}) {
    EXPECT_EQ(Shader::Parse("X", bad, error), nullptr) << bad;
    EXPECT_NE(error.find("@fade"), std::string::npos) << error;
  }

  LogCapture cap;
  EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
  // Followed as a path, this name would lead back to the real Standard shader, so null shows that
  // the name itself is refused.
  EXPECT_EQ(Shader::Find("../Shaders/Standard"), nullptr);
  // One message for each of the two failed lookups.
  EXPECT_EQ(cap.Count("Shader:"), 2);
  for (const char* name : {"Standard", "Unlit", "Transparent", "ImageEffect", "Particle", "ParticleAdditive"}) {
    auto s = Shader::Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_TRUE(s->IsSupported()) << name;
  }
}

TEST_F(MaterialTest, MaterialFilesLoadAndBadOnesFallBack) {
  std::filesystem::path root = world.tempDir() / "data";
  std::filesystem::create_directories(root / "Materials");
  std::filesystem::create_directories(root / "Shaders");
  // Standard is the one shader under the temporary root. It serves the Red material and is also
  // what the unknown "Nope" falls back to.
  std::filesystem::copy_file(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data/Shaders/Standard.shader",
                             root / "Shaders/Standard.shader");
  world.WriteFile("data/Materials/Red.material.json",
                  R"({"shader": "Standard", "color": [1, 0, 0, 0.5], "floats": {"_Glossiness": 0.7}})");
  world.WriteFile("data/Materials/Odd.material.json", R"({"shader": "Nope", "color": "red"})");
  world.WriteFile("data/Materials/Broken.material.json", "{");
  auto oldRoot = Resources::Root();
  Resources::SetRoot(root);
  LogCapture cap;
  auto red = Material::Load("Materials/Red");
  ASSERT_NE(red, nullptr);
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(red->MainColor(), (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(red->GetFloat("_Glossiness"), 0.7f);
  // Compares pointers: a second load returns the same object, so a change to it is seen by all its
  // users.
  EXPECT_EQ(Material::Load("Materials/Red"), red) << "one shared instance per file";
  auto odd = Material::Load("Materials/Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->Shader()->Name(), "Standard");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "'color'"));
  // Text that is not JSON gives no material, whereas the wrong values in Odd above cost only those
  // values.
  EXPECT_EQ(Material::Load("Materials/Broken"), nullptr);
  EXPECT_EQ(Material::Load("Materials/Missing"), nullptr);
  EXPECT_EQ(Material::Load("../Materials/Red"), nullptr);
  Resources::SetRoot(oldRoot);
}

TEST_F(MaterialTest, WrongTypedEntriesWarnNamingTheFileAndARefusedFileNamesItselfInTheSceneError) {
  std::filesystem::path root = world.tempDir() / "data";
  std::filesystem::create_directories(root / "Shaders");
  std::filesystem::copy_file(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data/Shaders/Standard.shader",
                             root / "Shaders/Standard.shader");
  // Each entry but _Ok is wrong in its own way: a number as shader name, 1e300, which is beyond a
  // float's range of about 3.4e38, a list where names should map to colours, and a number as
  // texture.
  world.WriteFile("data/Materials/Typed.material.json",
                  R"({"shader": 5, "floats": {"_Big": 1e300, "_Ok": 2}, "colors": [1, 0, 0], "textures": {"_MainTex": 3}})");
  // JSON parsing with nlohmann's defaults would accept the repeated key, so the loader has to look
  // for it itself.
  world.WriteFile("data/Materials/Twice.material.json", R"({"shader": "Standard", "shader": "Unlit"})");
  auto oldRoot = Resources::Root();
  Resources::SetRoot(root);
  LogCapture cap;
  auto typed = Material::Load("Materials/Typed");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Shader()->Name(), "Standard");
  EXPECT_FLOAT_EQ(typed->GetFloat("_Ok"), 2);
  for (const char* field : {"'shader' must be a shader name, got 5", "float '_Big'", "'colors' must map", "texture '_MainTex'"})
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, std::string("Typed.material.json: ") + field)) << field << cap.Dump();

  Scene scene("UsesTwice", -1);
  std::string error;
  // A refused material fails the whole scene. The error must name the material file, not just the
  // scene file passed in here, so that the faulty file can be found.
  EXPECT_FALSE(SceneLoader::BuildScene(scene, nlohmann::json::parse(R"({"objects":[
      {"name":"A","components":[{"type":"MeshRenderer","materials":["Materials/Twice"]}]}]})"),
                                       "Scenes/UsesTwice.scene.json", error));
  EXPECT_NE(error.find("Twice.material.json: duplicate key 'shader'"), std::string::npos) << error;
  Resources::SetRoot(oldRoot);
}
