// InputManager through the engine: a click or a tap on a 3D object sends it "Action", unless an
// action is running, the press hit nothing, or a widget lies over the object.
#include <gtest/gtest.h>

#include "core/input_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

// Outside the anonymous namespace: registered types go by their class name.
class InputManagerTestTarget : public Component {
 public:
  int actions = 0;
  void Action() { ++actions; }
  // Exposes Action under its name, because the manager reaches the object by sending a named
  // message and does not know this type.
  void Describe(Fields& f) override { f.Method("Action", &InputManagerTestTarget::Action); }
};

namespace {

// A camera 10 units before a cube at the origin: the cube fills the middle of the 1280 x 720 screen.
struct ClickScene {
  // The final step lets the camera and the collider settle in before a test clicks.
  ClickScene() : input(InstallScriptedInput(w.engine())) {
    // The constructor runs once per test but the registry is shared by the process, so a
    // function-local static limits the registration to the first run.
    static const bool registered =
        (ComponentRegistry::Instance().Register<InputManagerTestTarget>("InputManagerTestTarget"), true);
    (void)registered;
    UiService::Install(w.engine());
    Scene& s = w.NewScene("new_welcome");
    SceneObject* cam = s.CreateObject("Main Camera");
    cam->transform.SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    manager = cam->AddComponent<InputManager>();
    SceneObject* cube = s.CreateObject("Cube");
    cube->AddComponent<BoxCollider>();
    counter = cube->AddComponent<InputManagerTestTarget>();
    w.Step();
  }
  TestWorld w;
  ScriptedInput& input;
  InputManager* manager = nullptr;
  InputManagerTestTarget* counter = nullptr;
};

TEST(InputManagerTest, APressOnAnObjectSendsActionUnlessOneIsRunning) {
  ClickScene c;
  c.input.Click(640, 360);
  c.w.Step(2);
  EXPECT_EQ(c.counter->actions, 1);
  EXPECT_TRUE(c.w.log().Contains("hitting object: Cube"));
  // The touch spans two frames, one for the press and one for the release, and must still add just
  // one action.
  c.input.TouchBegin(0, 640, 360);
  c.w.Step();
  c.input.TouchEnd(0);
  c.w.Step();
  EXPECT_EQ(c.counter->actions, 2) << "a tap counts as a click";

  c.manager->InProcess = true;
  c.input.Click(640, 360);
  c.w.Step(2);
  EXPECT_EQ(c.counter->actions, 2);
  // The flag is cleared before the click on empty space, so the unchanged count can only come from
  // the ray hitting nothing.
  c.manager->InProcess = false;
  c.input.Click(20, 20);
  c.w.Step(2);
  EXPECT_EQ(c.counter->actions, 2) << "empty space";
}

TEST(InputManagerTest, APressOnAWidgetOverAnObjectIsTheWidgetsOnly) {
  ClickScene c;
  SceneObject* canvas = c.w.scene().CreateObject("Canvas");
  // The reference resolution equals the screen size, so one canvas unit is one pixel. Centred, the
  // 400 x 300 panel spans x 440 to 840 and y 210 to 510, which covers the click at (640, 360).
  canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
  SceneObject* panel = c.w.scene().CreateObject("Panel", &canvas->transform);
  RectTransform* rt = panel->AddComponent<RectTransform>();
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {400, 300};
  panel->AddComponent<Image>();
  c.w.Step();
  c.input.Click(640, 360);
  c.w.Step(2);
  // The touch uses finger 3 instead of 0, so the widget has to block a press whatever its finger
  // id.
  c.input.TouchBegin(3, 640, 360);
  c.w.Step();
  c.input.TouchEnd(3);
  c.w.Step();
  EXPECT_EQ(c.counter->actions, 0);
  EXPECT_FALSE(c.w.log().Contains("hitting object"));
  // The same click now gets through, which shows that the panel alone was stopping it.
  panel->SetActive(false);
  c.input.Click(640, 360);
  c.w.Step(2);
  EXPECT_EQ(c.counter->actions, 1);
}

TEST(InputManagerTest, AManagerOfASceneLoadedAgainTakesTheSlotWithoutAnError) {
  TestWorld w;
  for (int visit = 0; visit < 2; ++visit) {
    // The second visit replaces a scene whose manager held the slot. The old one has to let go
    // before the new one wakes, or the new manager would report an error.
    Scene& s = w.NewScene("new_welcome");
    InputManager* manager = s.CreateObject("Main Camera")->AddComponent<InputManager>();
    EXPECT_EQ(InputManager::singleton, manager);
  }
  w.NewScene("Normal1");
  EXPECT_EQ(InputManager::singleton, nullptr) << "no slot left to a manager that is gone";
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, "Error assigning singleton")) << w.log().Dump();
}

}  // namespace
