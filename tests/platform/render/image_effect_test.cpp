/*
 * Checks how a camera's OnRenderImage hooks are chained. Each test adds components to the
 * fixture's camera object, steps the world, then compares the textures the effects recorded with
 * the null backend's counters. Effects are linked by one's destination being the next one's
 * source, and a null destination stands for the screen.
 */
#include <vector>

#include "platform/render/graphics.h"
#include "render_fixture.h"

namespace {
// Holds plain pointers, not ownership. The tests read sizes through src after the step, so that
// texture has to outlive the frame.
struct Call {
  RenderTexture* src;
  RenderTexture* dst;
};
// An image effect that records its calls and passes the image on through a material.
class RecordingEffect : public Component {
 public:
  void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
    calls.push_back({src, dst});
    Graphics::Blit(src, dst, material.get());
  }
  std::vector<Call> calls;
  std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("ImageEffect"));
};
// Effects the engine must recognise however they declare the hook: inherited from another
// effect, or overridden in a private section.
class InheritedEffect : public RecordingEffect {};
// A virtual call through the base still reaches a private override, whereas outside code naming
// the member on this type would not compile.
class PrivateEffect : public Component {
 public:
  std::vector<Call> calls;

 private:
  void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
    calls.push_back({src, dst});
    Graphics::Blit(src, dst, nullptr);
  }
};
class PlainComponent : public Component {
 public:
  void OnUpdate() override {}
};
}  // namespace

class ImageEffectTest : public RenderWorldTest {
 protected:
  void SetUp() override {
    // A fatal failure here stops the test body from running, so the tests can use cam without
    // checking it.
    ASSERT_TRUE(Start());
    cam = AddCamera("Main", {0, 0, 0});
    AddShape("Box", "Cube", {0, 0, 5}, Lit(Color::White()));
  }
  Camera* cam = nullptr;
};

TEST_F(ImageEffectTest, ChainRunsInComponentOrderFromTheCameraImageToTheScreen) {
  auto* first = cam->gameObject->AddComponent<RecordingEffect>();
  auto* second = cam->gameObject->AddComponent<RecordingEffect>();
  world.Step();
  ASSERT_EQ(first->calls.size(), 1u);
  ASSERT_EQ(second->calls.size(), 1u);
  Call a = first->calls[0], b = second->calls[0];
  ASSERT_NE(a.src, nullptr);
  EXPECT_EQ(a.src->Width(), 1280);
  EXPECT_EQ(a.src->Height(), 720);
  EXPECT_EQ(a.src->Depth(), 24) << "the camera image carries its depth for _CameraDepthTexture";
  ASSERT_NE(a.dst, nullptr);
  EXPECT_NE(a.dst, a.src);
  EXPECT_EQ(b.src, a.dst);
  EXPECT_EQ(b.dst, nullptr) << "the last effect writes to the screen";
  EXPECT_EQ(Null().blits, 2);

  // A disabled effect drops out of the chain.
  second->SetEnabled(false);
  world.Step();
  // Calls pile up across frames, so index 1 is the second frame. With its successor disabled, the
  // first effect is now the last and gets the null destination.
  ASSERT_EQ(first->calls.size(), 2u);
  EXPECT_EQ(first->calls[1].dst, nullptr);
  EXPECT_EQ(second->calls.size(), 1u);
}

TEST_F(ImageEffectTest, EffectOnRenderTextureCameraEndsInItsTarget) {
  auto target = std::make_shared<RenderTexture>(320, 200);
  cam->targetTexture = target;
  auto* fx = cam->gameObject->AddComponent<RecordingEffect>();
  world.Step();
  ASSERT_EQ(fx->calls.size(), 1u);
  EXPECT_EQ(fx->calls[0].dst, target.get());
  // The camera image takes its size from the target texture, 320 wide, not from the 1280 wide
  // screen.
  EXPECT_EQ(fx->calls[0].src->Width(), 320);
}

TEST_F(ImageEffectTest, EffectsAreFoundHoweverTheyDeclareTheHook) {
  auto* inherited = cam->gameObject->AddComponent<InheritedEffect>();
  cam->gameObject->AddComponent<PlainComponent>();
  auto* hidden = cam->gameObject->AddComponent<PrivateEffect>();
  world.Step();
  ASSERT_EQ(inherited->calls.size(), 1u);
  ASSERT_EQ(hidden->calls.size(), 1u);
  EXPECT_EQ(hidden->calls[0].src, inherited->calls[0].dst) << "the plain component is no link of the chain";
  EXPECT_EQ(hidden->calls[0].dst, nullptr);
  EXPECT_EQ(Null().blits, 2);
}

TEST_F(ImageEffectTest, ComponentsWithoutOnRenderImageAreNotEffects) {
  world.Step();
  // With no effect the camera needs just its one pass and no copy to the screen.
  EXPECT_EQ(Null().blits, 0);
  EXPECT_EQ(Null().passes, 1);
}
