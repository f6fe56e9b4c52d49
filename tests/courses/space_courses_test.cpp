// The shipped space courses as the game loads them: the path camera turns with the course under
// the starry sky to the space music, the first course names the fly key as bound, and the timed
// one counts down.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "camera/camera_pivot.h"
#include "core/level_manager.h"
#include "hud/game_ui.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/core.h"
#include "platform/paths/bezier_path.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/skybox.h"
#include "platform/ui/text.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

const char* const kSpaceCourses[] = {"Space1", "Space2", "Space3", "Space4", "Space5"};

// Wherever the player is on the course, the rig faces back along the path at the player's own
// place, the right way up: the courses' paths are point-symmetric, so the pivot's lookup at the
// mirrored point lands on the same turn.
TEST(SpaceCourses, TheCameraTurnsWithTheCourseUnderTheStarrySkyToTheSpaceMusic) {
  for (const char* course : kSpaceCourses) {
    SCOPED_TRACE(course);
    TestWorld w;
    InstallScriptedInput(w.engine());
    ASSERT_TRUE(w.Load(course));
    w.Step(2);
    auto* level = FindObjectOfType<LevelManager>();
    EXPECT_EQ(level->LevelChapter, 3);
    EXPECT_TRUE(level->IsCurved());
    auto* audio = FindObjectOfType<AudioManager>();
    ASSERT_TRUE(audio->BGM);
    EXPECT_EQ(audio->BGM->Name(), "BGM/BGM-Universe-new");
    SceneObject* rig = SceneObject::Find("CameraHolder");
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->GetComponent<CameraFollow>()->Enabled());
    CameraPivot* pivot = rig->GetComponent<CameraPivot>();
    ASSERT_TRUE(pivot->Enabled() && pivot->path);
    Transform* cam = rig->transform.Find("MainCameraOrigin");
    ASSERT_TRUE(cam && cam->Owner()->ActiveSelf());
    Skybox* sky = cam->Owner()->GetComponent<Skybox>();
    ASSERT_TRUE(sky && sky->material);
    EXPECT_EQ(sky->material->Shader()->Name(), "SpaceSky");

    BezierPath* path = pivot->path.Get();
    SceneObject* player = SceneObject::FindWithTag("Player");
    for (float along : {0.15f, 0.4f, 0.65f, 0.9f}) {
      const float d = along * path->Length();
      player->transform.SetPosition(path->GetPointAtDistance(d, EndOfPathInstruction::Stop) + Vector3(0, 1, 0));
      w.Step();
      const Vector3 tangent = path->GetDirectionAtDistance(d, EndOfPathInstruction::Stop);
      EXPECT_LT(Vector3::Angle(rig->transform.Forward(), -tangent), 0.5f) << along;
      EXPECT_LT(Vector3::Angle(rig->transform.Up(), Vector3::Up()), 0.5f) << along;
      EXPECT_LT(Vector3::Dot(cam->Forward(), tangent), 1.0f);
      EXPECT_GT(Vector3::Dot(cam->Forward(), tangent), 0.8f) << "the camera looks along the course";
    }
  }
}

// The first space course's start panel tells how to fly with the key the player has bound.
TEST(SpaceCourses, TheFirstCourseNamesTheFlyKeyAsBound) {
  for (const char* key : {"k", "u"}) {
    SCOPED_TRACE(key);
    TestWorld w;
    InstallScriptedInput(w.engine());
    w.prefs().SetString("Language", "en");
    w.prefs().SetString("FlyKey", key);
    ASSERT_TRUE(w.Load("Space1"));
    w.Step(2);
    SceneObject* hint = SceneObject::Find("LevelBase/Canvas/StartingPanel/SpaceHint1");
    ASSERT_NE(hint, nullptr);
    const std::string& shown = hint->GetComponent<Text>()->text;
    EXPECT_NE(shown.find(std::string("Hold ") + static_cast<char>(std::toupper(key[0])) + " to rise"), std::string::npos)
        << shown;
    SceneObject* title = SceneObject::Find("LevelBase/Canvas/StartingPanel/SpaceTitle1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, "Space I: Star Drift");
  }
}

// The timed space course counts down from its limit once the player leaves the start line, and
// contact does not kill there.
TEST(SpaceCourses, TheTimedSpaceCourseCountsDown) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  ASSERT_TRUE(w.Load("Space3"));
  auto* level = FindObjectOfType<LevelManager>();
  EXPECT_EQ(level->LevelCategoryCode, 2);
  input.PressKey("j");
  w.StepSeconds(3);
  GameUI* hud = FindObjectOfType<GameUI>(true);
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->Timing);
  EXPECT_FLOAT_EQ(hud->Limited_Time, 58);
  EXPECT_GT(hud->timepassed, 2);
  EXPECT_LT(hud->timepassed, 3);
}

}  // namespace
