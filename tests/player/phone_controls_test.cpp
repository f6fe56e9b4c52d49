// Phone steering through the engine: the touch zones, the three-finger burst, tilt steering by the
// rotation rate and by the orientation, and the panel's speed button and space control.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/level_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"
#include "player/mobile_panel.h"
#include "player/player_movement_mobile_gyro.h"
#include "player/player_movement_mobile_touch.h"
#include "player/space_button.h"
#include "support/scripted_input.h"

namespace {

// Screens of 1280 x 720: centre (640, 360), the top tenth above y 648.
const char* SceneFor(int code) { return code == 1 ? "Timing2" : code == 2 ? "Space3" : code == 3 ? "Space2" : "Normal5"; }

// A level on a phone with the phone panel: the speed button at (1180, 100), the space control
// at (1180, 400), one canvas unit per pixel.
struct PhoneLevel {
  explicit PhoneLevel(int code, bool gyro = true, const char* storedMode = nullptr)
      : input(InstallScriptedInput(w.engine(), PhoneOnDesktop(gyro))) {
    UiService::Install(w.engine());
    if (storedMode) w.prefs().SetString("MovementType", storedMode);
    l = TestLevel::Build(w.NewScene(SceneFor(code)), {.code = code});
    l.hub->GetComponent<DeviceManager>()->IsPhone = true;
    l.movement->falloutThreshold = 1e6f;  // no ground: keep the run going
    SceneObject* canvas = w.scene().CreateObject("PhoneCanvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    SceneObject* panelObj = w.scene().CreateObject("MobilePanel", &canvas->transform);
    panelObj->SetActive(false);  // scene data first, then creation
    panel = panelObj->AddComponent<MobilePanel>();
    speed = Widget("SpeedButton", panelObj, 1180, 100, 160, 160);
    speed->AddComponent<Button>()->onClick.AddListener([p = panel] { p->Accelerate(); });
    space = Widget("SpaceSlider", panelObj, 1180, 400, 160, 360);
    space->AddComponent<SpaceButton>()->mobilePanel = panel;
    panel->SpeedButton = speed;
    panel->SpaceSlider = space;
    panelObj->SetActive(true);
  }
  SceneObject* Widget(const char* name, SceneObject* parent, float x, float y, float width, float height) {
    SceneObject* o = w.scene().CreateObject(name, &parent->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {width, height};
    o->AddComponent<Image>();
    return o;
  }
  // J after the countdown, then a body that only steering moves sideways and up.
  void Start() {
    input.PressKey("j");
    w.StepSeconds(0.6f);
    input.ReleaseKey("j");
    w.Step();
    ASSERT_TRUE(l.gm->IsGameStarted);
    l.rb->SetUseGravity(false);
    l.rb->SetVelocity({0, 0, 0});
  }
  // Frames in which the velocity's `axis` component grew by more than `by`, over `frames` frames.
  int FramesGaining(int frames, float Vector3::*axis, float by) {
    int n = 0;
    for (int i = 0; i < frames; ++i) {
      const float before = l.rb->Velocity().*axis;
      w.Step();
      if (l.rb->Velocity().*axis - before > by) ++n;
    }
    return n;
  }

  TestWorld w;
  ScriptedInput& input;
  TestLevel l;
  MobilePanel* panel = nullptr;
  SceneObject* speed = nullptr;
  SceneObject* space = nullptr;
};

// A burst adds about 1.7 to the forward speed in its frame; the body's own thrust about 0.3.
constexpr float kBurst = 1.0f;

TEST(PhoneControlsTest, TouchZonesGiveTheDirections) {
  struct Case {
    const char* name;
    std::vector<Vector2> touches;
    int h, v;
  } cases[] = {
      {"no touch", {}, 0, 0},
      {"lower left", {{100, 100}}, -1, -1},
      {"upper right, below the top tenth", {{1000, 600}}, 1, 1},
      {"the top tenth on the right does not steer", {{1000, 700}}, 0, 1},
      {"the centre counts as left and down", {{640, 360}}, -1, -1},
      {"lower left and lower right cancel", {{100, 100}, {1000, 100}}, 0, -1},
      {"a third touch on the left steers again", {{100, 100}, {1000, 100}, {200, 150}}, -1, -1},
      {"upper and lower cancel", {{100, 100}, {100, 600}}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.NewScene();
    ScriptedInput& input = InstallScriptedInput(w.engine(), PhoneOnDesktop(false));
    for (std::size_t i = 0; i < c.touches.size(); ++i) input.TouchBegin(static_cast<int>(i), c.touches[i].x, c.touches[i].y);
    w.Step();
    EXPECT_EQ(PlayerMovementMobileTouch::GetTouchOperation("horizantal"), std::make_pair(c.h, c.v));
  }
}

TEST(PhoneControlsTest, TouchSteersByHalvesAndFliesOnSpaceCourses) {
  struct Case {
    const char* name;
    int code;
    Vector2 touch;
    int dx, dy;
    float sideForce;
  } cases[] = {
      {"lower left, ordinary course", 0, {100, 100}, -1, 0, 5000.0f / 3},
      {"lower left, space course", 3, {100, 100}, -1, -1, 5000.0f / 3 * 4},
      {"upper right, space course", 3, {1000, 600}, 1, 1, 5000.0f / 3 * 4},
      {"top tenth, space course", 3, {1000, 700}, 0, 1, 5000.0f / 3 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneLevel p(c.code, /*gyro=*/false);  // no gyroscope: touch steering without a stored mode
    p.Start();
    auto* touch = p.l.player->GetComponent<PlayerMovementMobileTouch>();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(dynamic_cast<PlayerMovementMobileGyro*>(touch), nullptr);
    EXPECT_FLOAT_EQ(touch->SideForce, c.sideForce);
    p.input.TouchBegin(0, c.touch.x, c.touch.y);
    p.w.StepSeconds(0.5f);
    const Vector3 v = p.l.rb->Velocity();
    if (c.dx == 0) EXPECT_NEAR(v.x, 0, 1e-3f);
    else EXPECT_GT(v.x * static_cast<float>(c.dx), 5);
    if (c.dy == 0) EXPECT_NEAR(v.y, 0, 1e-3f);
    else EXPECT_GT(v.y * static_cast<float>(c.dy), 5);
  }
}

TEST(PhoneControlsTest, ThreeFingersGiveOneBurstPerTouch) {
  PhoneLevel p(1, /*gyro=*/false);
  p.Start();
  auto bursts = [&](int frames) { return p.FramesGaining(frames, &Vector3::z, kBurst); };
  for (int f : {0, 1, 2}) p.input.TouchBegin(f, 100.0f + 100 * f, 100);
  EXPECT_EQ(bursts(20), 1) << "three fingers held";
  p.input.TouchEnd(2);
  EXPECT_EQ(bursts(10), 0);
  p.input.TouchBegin(2, 300, 100);
  EXPECT_EQ(bursts(10), 0) << "back to three from two";
  p.input.TouchEnd(2);
  p.input.TouchEnd(1);
  EXPECT_EQ(bursts(10), 0);
  p.input.TouchBegin(1, 200, 100);
  p.input.TouchBegin(2, 300, 100);
  EXPECT_EQ(bursts(10), 1) << "back to three from one";
}

TEST(PhoneControlsTest, RateSteeringFollowsTheIntegratedTurn) {
  struct Case {
    int code;
    float factor;
  } cases[] = {{0, 1.5f}, {3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PhoneLevel p(c.code);
    p.Start();
    auto* gyro = p.l.player->GetComponent<PlayerMovementMobileGyro>();
    ASSERT_NE(gyro, nullptr);
    EXPECT_FLOAT_EQ(gyro->SideForce, 5000);
    EXPECT_FLOAT_EQ(gyro->maxSideVelocity, 800);
    // -1 rad/s for 60 frames turns θ to 60: tanh(1) of the side speed 40 × the course's factor.
    ASSERT_TRUE(p.input.Play("0 gyro_rate 0 0 -1\n60 gyro_rate 0 0 1\n120 gyro_rate 0 0 0\n"));
    p.w.Step(60);
    EXPECT_NEAR(gyro->currentCriticalAngle, 60, 1e-3f);
    EXPECT_NEAR(p.l.rb->Velocity().x, std::tanh(1.0) * 40 * c.factor, 1e-2);
    p.w.Step(60);  // turned back to where it started
    EXPECT_NEAR(gyro->currentCriticalAngle, 0, 1e-3f);
    EXPECT_NEAR(p.l.rb->Velocity().x, 0, 1e-3f);
  }
}

TEST(PhoneControlsTest, OrientationSteeringCalibration) {
  PlayerMovementMobileGyro gyro;
  gyro.BasicGyroSensitivity = 0.3f;
  for (const auto& [angle, factor] : std::vector<std::pair<float, float>>{
           {180, 0.3f}, {-180, 0.3f}, {135, 1}, {-100, 1}, {157.5f, 0.65f}}) {
    EXPECT_NEAR(gyro.AngleToForceFactor(angle), factor, 1e-5f) << angle;
  }
  // Within 5 degrees of level neither way; otherwise by the side of the angle.
  for (const auto& [angle, judgement] : std::vector<std::pair<float, int>>{
           {178, 0}, {-176, 0}, {174, -1}, {-170, 1}, {0, 0}}) {
    EXPECT_EQ(gyro.AngleJudgement(angle), judgement) << angle;
  }

  // Through the sensor: the phone turned 60 degrees about its x axis steers at the full speed.
  PhoneLevel p(0);
  p.Start();
  auto* live = p.l.player->GetComponent<PlayerMovementMobileGyro>();
  live->UseOldMode = true;
  live->maxSideVelocity = 40;
  p.input.SetGyroAttitude(Quaternion::Euler(60, 0, 0));
  p.w.Step(2);
  EXPECT_NEAR(live->currentUilizedAngle, -120, 1e-2f);
  EXPECT_NEAR(p.l.rb->Velocity().x, 40, 1e-3f);
}

TEST(PhoneControlsTest, ThePanelShowsTheControlTheCourseNeeds) {
  struct Case {
    const char* name;
    int code;
    bool gyroSensor;
    const char* stored;
    bool speed, space, error;
  } cases[] = {
      {"ordinary course", 0, true, nullptr, false, false, false},
      {"timed course", 1, true, nullptr, true, false, false},
      {"timed space course", 2, true, nullptr, false, true, false},
      {"space course", 3, true, nullptr, false, true, false},
      {"touch steering", 1, false, nullptr, false, false, false},
      {"tilt steering without a gyroscope", 1, false, "Mobile_Gyro", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneLevel p(c.code, c.gyroSensor, c.stored);
    EXPECT_TRUE(p.w.log().Contains("mobile enabled"));
    EXPECT_FALSE(p.speed->ActiveSelf());
    EXPECT_FALSE(p.space->ActiveSelf());
    p.w.Step(3);
    EXPECT_EQ(p.speed->ActiveSelf(), c.speed);
    EXPECT_EQ(p.space->ActiveSelf(), c.space);
    const int errors = p.w.log().Count("Gyroscrpe is not available!");
    p.w.Step();
    EXPECT_EQ(p.w.log().Count("Gyroscrpe is not available!") - errors, c.error ? 1 : 0) << "every frame";
  }
}

TEST(PhoneControlsTest, EachClickOfTheSpeedButtonGivesOneBurst) {
  PhoneLevel p(1);
  p.Start();
  int bursts = 0;
  for (int click = 0; click < 2; ++click) {
    p.input.TouchBegin(3, 1180, 100);
    bursts += p.FramesGaining(5, &Vector3::z, kBurst);
    p.input.TouchEnd(3);
    bursts += p.FramesGaining(5, &Vector3::z, kBurst);
  }
  EXPECT_EQ(bursts, 2);
  EXPECT_EQ(p.l.player->GetComponent<PlayerMovementMobileGyro>()->SideForce, 5000);
}

TEST(PhoneControlsTest, HoldingTheSpaceControlStreamsUpwardPushes) {
  PhoneLevel p(3);
  p.Start();
  // Down on the control for 10 frames, the last one the frame it lifts.
  p.input.TouchBegin(0, 1180, 400);
  p.w.Step(9);
  p.input.TouchEnd(0);
  p.w.Step(2);
  EXPECT_EQ(p.w.log().Count("Moving up!"), 10);
  EXPECT_GT(p.l.rb->Velocity().y, 50) << "pushed up about 10 a frame against 10 down";
  const float up = p.l.rb->Velocity().y;
  p.w.Step(10);
  EXPECT_LT(p.l.rb->Velocity().y, up - 50) << "let go: pushed down again";

  // A finger that comes down on the course and slides onto the control asks for nothing.
  p.input.TouchBegin(0, 300, 400);
  p.w.Step(2);
  p.input.TouchMove(0, 1180, 400);
  p.w.Step(10);
  EXPECT_EQ(p.w.log().Count("Moving up!"), 10);
}

TEST(PhoneControlsTest, ASecondPanelLogsAndTakesTheSlot) {
  TestWorld w;
  Scene& s = w.NewScene();
  MobilePanel* first = s.CreateObject("First")->AddComponent<MobilePanel>();
  EXPECT_EQ(MobilePanel::singleton, first);
  SceneObject* secondObj = s.CreateObject("Second");
  MobilePanel* second = secondObj->AddComponent<MobilePanel>();
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "there are more than two singleton in this scene!"));
  EXPECT_EQ(MobilePanel::singleton, second);
  Destroy(secondObj);
  w.Step();
  EXPECT_EQ(MobilePanel::singleton, nullptr);
}

}  // namespace
