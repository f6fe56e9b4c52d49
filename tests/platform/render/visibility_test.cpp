#include <string>
#include <vector>

#include "render_fixture.h"

namespace {
// Records the visibility callbacks its object gets.
class VisibilityLog : public Component {
 public:
  void OnBecameVisible() override { events.push_back("visible"); }
  void OnBecameInvisible() override { events.push_back("invisible"); }
  std::vector<std::string> events;
};
using Events = std::vector<std::string>;
}  // namespace

class VisibilityTest : public RenderWorldTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    cam = AddCamera("Main", {0, 0, 0});
    box = AddShape("Box", "Cube", {0, 0, 10}, Lit(Color::Red()));
    log = box->gameObject->AddComponent<VisibilityLog>();
  }
  Camera* cam = nullptr;
  MeshRenderer* box = nullptr;
  VisibilityLog* log = nullptr;
};

TEST_F(VisibilityTest, FirstSightLeavingAndReenteringTheFrustum) {
  EXPECT_TRUE(log->events.empty());
  world.Step();
  EXPECT_EQ(log->events, Events{"visible"});
  EXPECT_TRUE(box->IsVisible());
  world.Step(3);
  EXPECT_EQ(log->events, Events{"visible"}) << "no repeats while it stays in view";

  // Behind the camera, then beyond the far plane, then off to the side: each out of view.
  const Vector3 outside[] = {{0, 0, -10}, {0, 0, 1200}, {50, 0, 10}};
  for (Vector3 p : outside) {
    log->events.clear();
    box->transform->SetPosition(p);
    world.Step();
    EXPECT_EQ(log->events, Events{"invisible"}) << p.ToString();
    box->transform->SetPosition({0, 0, 10});
    world.Step();
    EXPECT_EQ(log->events, (Events{"invisible", "visible"})) << p.ToString();
  }
  // Partly inside the edge of the view still counts as seen.
  log->events.clear();
  box->transform->SetPosition({10 * 0.5773f * 1280 / 720 + 0.4f, 0, 10});
  world.Step();
  EXPECT_TRUE(log->events.empty());
}

TEST_F(VisibilityTest, DisablingOrDeactivatingAVisibleRendererReportsInvisible) {
  world.Step();
  log->events.clear();
  box->SetEnabled(false);
  EXPECT_EQ(log->events, Events{"invisible"});
  world.Step();
  box->SetEnabled(true);
  world.Step();
  EXPECT_EQ(log->events, (Events{"invisible", "visible"}));

  log->events.clear();
  box->gameObject->SetActive(false);
  EXPECT_EQ(log->events, Events{"invisible"});
  world.Step(2);
  box->gameObject->SetActive(true);
  world.Step();
  EXPECT_EQ(log->events, (Events{"invisible", "visible"}));
}

TEST_F(VisibilityTest, EveryEnabledCameraCountsRenderTextureOnesIncluded) {
  box->transform->SetPosition({0, 0, -10});  // behind the main camera
  world.Step();
  EXPECT_TRUE(log->events.empty());
  Camera* back = AddCamera("Back", {0, 0, 0}, {0, 180, 0});
  back->targetTexture = std::make_shared<RenderTexture>(128, 128);
  world.Step();
  EXPECT_EQ(log->events, Events{"visible"});
  back->SetEnabled(false);
  world.Step();
  EXPECT_EQ(log->events, (Events{"visible", "invisible"}));
  // Without any camera nothing is seen.
  cam->SetEnabled(false);
  box->transform->SetPosition({0, 0, 10});
  world.Step();
  EXPECT_EQ(log->events.size(), 2u);
}

TEST_F(VisibilityTest, AListenerThatJoinsLaterHearsOnlyRealChanges) {
  // The plain box has no listener, so a headless frame does not test it.
  MeshRenderer* plain = AddShape("Plain", "Cube", {2, 0, 10}, Lit(Color::Green()));
  world.Step(2);
  EXPECT_TRUE(plain->IsVisible()) << "asked, it answers from the last frame's cameras";
  auto* late = plain->gameObject->AddComponent<VisibilityLog>();
  world.Step();
  EXPECT_TRUE(late->events.empty()) << "it was in view before the listener came";
  plain->transform->SetPosition({2, 0, -10});
  world.Step();
  EXPECT_EQ(late->events, Events{"invisible"});

  // Joining and losing a seen renderer within one frame still reports it going away.
  MeshRenderer* other = AddShape("Other", "Cube", {-2, 0, 10}, Lit(Color::Green()));
  world.Step(2);
  auto* quick = other->gameObject->AddComponent<VisibilityLog>();
  other->SetEnabled(false);
  EXPECT_EQ(quick->events, Events{"invisible"});
  EXPECT_FALSE(other->IsVisible());
}

// The same world with draw lists, to count what the cameras would draw.
class DrawListTest : public VisibilityTest {
 protected:
  void SetUp() override {
    headlessDrawLists = true;
    VisibilityTest::SetUp();
  }
};

TEST_F(DrawListTest, CamerasDrawOnlyWhatTheySeeAndNothingWithoutMaterial) {
  AddShape("Far", "Sphere", {0, 0, -20}, Lit(Color::Blue()));
  world.Step();
  EXPECT_EQ(Null().passes, 1);
  EXPECT_EQ(Null().meshDraws, 1) << "the sphere behind the camera is culled";

  box->SetMaterial(nullptr);
  world.Step();
  EXPECT_EQ(Null().meshDraws, 0);
  EXPECT_EQ(box->SharedMaterial(), nullptr);
  EXPECT_EQ(box->GetMaterial(), nullptr);

  // A material whose shader is missing draws nothing either, without crashing.
  box->SetMaterial(std::make_shared<Material>(nullptr));
  world.Step();
  EXPECT_EQ(Null().meshDraws, 0);
}

TEST_F(VisibilityTest, HeadlessRunsAtTheConfiguredScreenSize) {
  world.Step();
  EXPECT_EQ(RenderService::ScreenWidth(), 1280);
  EXPECT_EQ(RenderService::ScreenHeight(), 720);
  EXPECT_TRUE(render->Headless());
  LogCapture cap;
  EXPECT_FALSE(render->Screenshot(world.tempDir() / "x.png"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "headless"));
}
