// The path pivot of curved courses and the camera selection by device and chapter.
#include <gtest/gtest.h>

#include "camera/camera_pivot.h"
#include "camera/camera_selector.h"
#include "core/device_manager.h"
#include "core/level_manager.h"
#include "platform/paths/bezier_path.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

struct PivotScene {
  SceneObject* player;
  BezierPath* path;
  CameraPivot* pivot;
};

// The player, a path that bends once (so a point and its mirror along the path turn differently)
// and the pivot.
PivotScene MakePivot(Scene& s, bool withPath, bool reversed) {
  PivotScene p{};
  p.player = s.CreateObject("Player");
  p.player->SetTag("Player");
  SceneObject* pathObj = s.CreateObject("CoursePath");
  p.path = pathObj->AddComponent<BezierPath>();
  // Straight along z, then a bend to the right.
  p.path->anchors = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 20}}, {{0, 0, 60}, {0, 0, -20}, {0, 0, 15}},
                     {{30, 0, 100}, {-12, 0, -8}, {0, 0, 0}}};
  SceneObject* rig = s.CreateObject("CameraHolder");
  rig->SetActive(false);
  p.pivot = rig->AddComponent<CameraPivot>();
  p.pivot->reversed = reversed;
  if (withPath) p.pivot->path = p.path;
  rig->SetActive(true);
  return p;
}

// On a curved course the pivot sits on the player and faces along the path where it is as far
// from the path's end as the player is from its start, the right way up; turned round unless
// `reversed`. The rotation is set anew each frame, so the turns do not pile up.
TEST(CameraPivotTest, TurnsWithThePathAtTheMirroredPointTheRightWayUp) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "not reversed");
    TestWorld w;
    PivotScene p = MakePivot(w.NewScene("Space1"), true, reversed);
    w.Step();
    EXPECT_TRUE(p.pivot->isCurvedGround);
    EXPECT_FLOAT_EQ(p.pivot->length, p.path->Length());
    const float length = p.path->Length();
    for (float along : {0.1f, 0.3f, 0.5f, 0.8f}) {
      const Vector3 at = p.path->GetPointAtDistance(along * length, EndOfPathInstruction::Stop);
      p.player->transform.SetPosition(at + Vector3(0, 0.5f, 0));
      for (int frame = 0; frame < 2; ++frame) {
        w.Step();
        const float d = p.path->GetClosestDistanceAlongPath(p.player->transform.Position());
        const Vector3 tangent = p.path->GetDirectionAtDistance(length - d, EndOfPathInstruction::Stop);
        const Vector3 expected = reversed ? tangent : -tangent;
        EXPECT_LT(Vector3::Angle(p.pivot->transform->Forward(), expected), 0.1f) << "at " << along;
        EXPECT_LT(Vector3::Angle(p.pivot->transform->Up(), Vector3::Up()), 0.1f);
        EXPECT_EQ(p.pivot->transform->Position(), p.player->transform.Position());
      }
      if (along != 0.5f) {
        const Vector3 here = p.path->GetDirectionAtDistance(along * length, EndOfPathInstruction::Stop);
        EXPECT_GT(Vector3::Angle(here, p.path->GetDirectionAtDistance((1 - along) * length)), 5)
            << "the bend tells the mirrored point from the player's own";
      }
    }
  }
}

// Without a path the pivot only follows; unless `reversed` the half turn is added to the last
// frame's rotation, so it faces one way, then the other.
TEST(CameraPivotTest, WithoutAPathItFollowsAndTheHalfTurnAlternates) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "not reversed");
    TestWorld w;
    PivotScene p = MakePivot(w.NewScene("Space1"), false, reversed);
    p.player->transform.SetPosition({3, 1, 7});
    std::vector<float> facing;
    for (int i = 0; i < 4; ++i) {
      w.Step();
      facing.push_back(p.pivot->transform->Forward().z);
      EXPECT_EQ(p.pivot->transform->Position(), Vector3(3, 1, 7));
    }
    EXPECT_FALSE(p.pivot->isCurvedGround);
    for (std::size_t i = 1; i < facing.size(); ++i) EXPECT_NEAR(facing[i], reversed ? 1 : -facing[i - 1], 1e-4f);
  }
}

// Which cameras draw: "MainCameraOrigin" on computers, in chapters 1 and 3 and whenever
// ForcedShutDownShader is set; the phone pair otherwise.
TEST(CameraSelectorTest, PicksTheCamerasByDeviceChapterAndShaderSwitch) {
  for (RuntimePlatform platform : {RuntimePlatform::LinuxPlayer, RuntimePlatform::Android}) {
    for (bool forced : {true, false}) {
      for (int chapter = 0; chapter <= 5; ++chapter) {
        const bool phone = platform == RuntimePlatform::Android;
        SCOPED_TRACE(std::string(phone ? "phone" : "computer") + (forced ? ", forced" : "") + ", chapter " +
                     std::to_string(chapter));
        TestWorld w;
        InputServiceConfig input;
        input.platform = platform;
        InstallScriptedInput(w.engine(), input);
        Scene& s = w.NewScene("Space1");
        SceneObject* root = s.CreateObject("Level");
        root->SetActive(false);
        SceneObject* hub = s.CreateObject("GameManager", &root->transform);
        hub->AddComponent<LevelManager>()->LevelChapter = chapter;
        hub->AddComponent<DeviceManager>()->ForceDebugMode = true;
        SceneObject* rig = s.CreateObject("CameraHolder", &root->transform);
        std::vector<SceneObject*> cams;
        for (const char* name : {"MainCameraOrigin", "Main Camera", "PSRenderingCamera"})
          cams.push_back(s.CreateObject(name, &rig->transform));
        rig->AddComponent<CameraSelector>()->ForcedShutDownShader = forced;
        root->SetActive(true);
        const bool origin = !phone || forced || chapter == 1 || chapter == 3;
        EXPECT_EQ(cams[0]->ActiveSelf(), origin);
        EXPECT_EQ(cams[1]->ActiveSelf(), !origin);
        EXPECT_EQ(cams[2]->ActiveSelf(), !origin);
        bool logged = false;
        for (const LogLine& line : w.log().Lines()) logged = logged || line.text == std::to_string(chapter);
        EXPECT_EQ(logged, phone) << "a phone logs the chapter";
      }
    }
  }
}

}  // namespace

// The level base's rig: the camera that carries the shake draws on computers, the phone pair
// waits switched off, and ordinary courses follow the player without the pivot.
TEST(CameraSelectorTest, TheLevelBaseDrawsThroughMainCameraOriginOnAComputer) {
  TestWorld w;
  ASSERT_TRUE(w.Load("Normal1"));
  w.Step();
  SceneObject* rig = SceneObject::Find("CameraHolder");
  ASSERT_NE(rig, nullptr);
  Transform* origin = rig->transform.Find("MainCameraOrigin");
  ASSERT_NE(origin, nullptr);
  EXPECT_TRUE(origin->Owner()->ActiveSelf());
  EXPECT_NE(origin->Owner()->GetComponent("CameraShaker"), nullptr);
  for (const char* phone : {"Main Camera", "PSRenderingCamera"}) {
    Transform* t = rig->transform.Find(phone);
    ASSERT_NE(t, nullptr) << phone;
    EXPECT_FALSE(t->Owner()->ActiveSelf()) << phone;
  }
  EXPECT_FALSE(rig->GetComponent<CameraPivot>()->Enabled());
  EXPECT_TRUE(rig->GetComponent("CameraFollow")->Enabled());
}
