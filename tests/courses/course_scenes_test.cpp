// The shipped course scenes played through the engine as the game runs them: how the cube steers,
// what a fall does on a timed course, the phone texts, and the obstacle registry's bookkeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "obstacles/instantiatingobstacles.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "player/player_movement.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Only the registry test walks this list, so a new course is covered there once its scene name is
// added here.
const char* const kCourses[] = {"Practice1", "Practice2", "Normal1", "Normal2", "Normal3", "Normal4",
                                "Normal5",   "Normal6",   "Normal7", "Normal8", "Normal9", "Normal10",
                                "Timing1",   "Timing2",   "Timing3", "Timing4", "Timing5", "Space1",
                                "Space2",    "Space3",    "Space4",  "Space5",  "Portal1", "Portal2",
                                "Portal4",   "Portal5"};

SceneObject* Player() { return SceneObject::FindWithTag("Player"); }

// Holds J from the first frame until the cube is up to speed.
SceneObject* StartCourse(TestWorld& w, ScriptedInput& input, const char* scene) {
  // A failed load gives null, which callers must check before using the player.
  if (!w.Load(scene)) return nullptr;
  // The key is not released here or by the callers, so it stays down for the rest of the test.
  input.PressKey("j");
  w.StepSeconds(1.5f);
  return Player();
}

// The text a language file gives a key.
std::string LanguageText(const std::string& file, const std::string& key) {
  std::ifstream in(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data" / "Language" / (file + ".txt"));
  for (std::string line; std::getline(in, line);) {
    // A match at position 0 means the line starts with the key. The bar is part of the match, so
    // StartHint does not pick up a longer key such as StartHint2.
    if (line.rfind(key + "|", 0) == 0) return line.substr(key.size() + 1);
  }
  // A missing file and a missing key both end here, so callers have to test for an empty result.
  return {};
}

TEST(CourseScenes, ATenthOfASecondTapMovesTheCubeALittleAndItStaysOnTheTrack) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  SceneObject* player = StartCourse(w, input, "Practice1");
  ASSERT_NE(player, nullptr);
  const float x0 = player->transform.Position().x;
  input.PressKey("d");
  // Six frames make the tenth of a second, and the 120 frames below make two seconds.
  w.Step(6);
  input.ReleaseKey("d");
  float farthest = 0;
  for (int i = 0; i < 120; ++i) {
    w.Step();
    farthest = std::max(farthest, player->transform.Position().x - x0);
  }
  // farthest is the greatest offset to the right over those frames and settled the offset at the
  // last one. A gap above 0.05 means the cube came back after its peak.
  const float settled = player->transform.Position().x - x0;
  EXPECT_GT(farthest, 0.3f) << "a tap is felt";
  EXPECT_LT(farthest, 2.0f) << "a tap is not a slide across the track";
  EXPECT_NEAR(settled, farthest, 0.05f) << "the cube has stopped drifting within 2 s";
  EXPECT_GT(player->transform.Position().y, 0.3f) << "still on the floor";
}

TEST(CourseScenes, AFallOnATimedCourseOfCodeOneRespawnsTheBodyAtItsStart) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  SceneObject* player = StartCourse(w, input, "Practice2");
  ASSERT_NE(player, nullptr);
  auto* movement = player->GetComponent<PlayerMovement>();
  ASSERT_NE(movement, nullptr);
  // Taken before the fall, as the reference for where the body has to reappear.
  const Vector3 start = movement->last_pos;
  input.PressKey("a");  // off the left edge
  bool respawnPending = false;
  for (int i = 0; i < 240 && !respawnPending; ++i) {
    w.Step();
    // The flag goes up when the fall is noticed and drops once the body has been put back, so true
    // here means the respawn is still to come. The first loop waits up to 240 frames for it to
    // rise, the second up to 120 for it to drop.
    respawnPending = movement->respawned;
  }
  input.ReleaseKey("a");
  ASSERT_TRUE(respawnPending) << "the cube never fell";
  for (int i = 0; i < 120 && movement->respawned; ++i) w.Step();
  ASSERT_FALSE(movement->respawned) << "no respawn within 2 s";

  EXPECT_LT(Vector3::Distance(player->transform.Position(), start), 0.5f) << "respawned at the start";
  // A fall on this course must not take the death route: no fade is logged and the death counter
  // is never created.
  EXPECT_FALSE(w.log().Contains("WhiteFadeIn!"));
  EXPECT_FALSE(w.prefs().HasKey("TotalDeathNum"));
  // Waits out the restore time and one more second; the cube must then be over 5 units past its
  // start. A single "now playing" message shows that the scene was loaded only once.
  w.StepSeconds(movement->respawnRestoreTime + 1.0f);
  EXPECT_GT(player->transform.Position().z, start.z + 5) << "the run goes on";
  EXPECT_EQ(w.log().Count("We are now playing level"), 1) << "the level was reloaded";
}

TEST(CourseScenes, APhoneGetsThePhoneTextsAndAComputerTheDesktopOnes) {
  const std::string phoneHint = LanguageText("Phone/english", "StartHint");
  ASSERT_FALSE(phoneHint.empty());
  for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::LinuxPlayer}) {
    const bool phone = platform == RuntimePlatform::Android;
    SCOPED_TRACE(phone ? "Android" : "Linux");
    TestWorld w;
    InputServiceConfig config;
    // Set before the scene loads, so the level sees the chosen platform from its first frame.
    config.platform = platform;
    InstallScriptedInput(w.engine(), config);
    w.prefs().SetString("Language", "en");
    ASSERT_TRUE(w.Load("Normal1"));
    w.Step(2);
    // The default of -1 matches neither expected value, so a key that was never written fails on
    // both platforms.
    EXPECT_EQ(w.prefs().GetInt("DeviceIsPhone", -1), phone ? 1 : 0);
    SceneObject* hint = SceneObject::Find("LevelBase/Canvas/StartingPanel/StartHint");
    ASSERT_NE(hint, nullptr);
    const std::string& shown = hint->GetComponent<Text>()->text;
    // Checked first because an empty text also differs from the phone hint and would let the
    // desktop case pass.
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown == phoneHint, phone) << shown;
  }
}

TEST(CourseScenes, TheRegistryIsToldExactlyHowManyTaggedObstaclesItLeavesAlone) {
  for (const char* course : kCourses) {
    SCOPED_TRACE(course);
    TestWorld w;
    InstallScriptedInput(w.engine());
    ASSERT_TRUE(w.Load(course));
    auto* registry = FindObjectOfType<Instantiatingobstacles>();
    ASSERT_NE(registry, nullptr);
    // The number kept on the registry must equal the discard messages logged while the scene
    // loads; no frame is stepped. A tagged obstacle that the registry skips without the count
    // being raised to match fails here, under the course's name.
    EXPECT_EQ(registry->DiscardObjectCount, w.log().Count("discard in the obstacle list"));
  }
}

}  // namespace
