// Ghosts and death marks in the shipped courses, played through the engine as the game runs them:
// a proof run is kept and shown in the next run, only a better run replaces it, bad files are
// ignored with a warning, the latest fifty deaths are marked, and the switch hides both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "ghosts/death_markers.h"
#include "ghosts/death_marks.h"
#include "ghosts/ghost_run.h"
#include "ghosts/ghost_track.h"
#include "platform/core/core.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "skills/clone.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

// Reads the recorded input timeline of a course from the source tree, as text that can be given to
// the scripted input's Play.
std::string ProofRun(const std::string& scene) {
  return ReadWholeFile(fs::path(RUNCUBE_SOURCE_DIR) / "data" / "Replays" / (scene + ".input"));
}

// Gives each test its own world, with helpers to load a course, win it or fall off it. The world
// lives through several loads within one test, and so do the files beside its preferences; that is
// how a second run gets to see what the first one left. The world is declared before the input
// because the input is installed into its engine.
class GhostTest : public ::testing::Test {
 protected:
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());

  fs::path GhostFile(const std::string& scene) const { return w.prefsFile().parent_path() / "ghosts" / (scene + ".ghost"); }
  fs::path DeathsFile(const std::string& scene) const { return w.prefsFile().parent_path() / "ghosts" / (scene + ".deaths"); }
  // The folder may not exist yet, as a test can place a file before any run has saved one. The
  // stream is a temporary, so the file is closed, and its bytes written, before this returns.
  void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Looked up on each call, since every load builds a new scene; a pointer kept over a load would
  // refer to the old one.
  GhostRun* Ghosts() { return w.scene().FindObjectOfType<GhostRun>(); }

  // Loads the course with random generators as at a fresh start, as the proof runs are recorded.
  // (A proof run may end with a key held: it is let go.)
  bool Load(const std::string& scene) {
    for (const char* key : {"a", "d", "j"}) input.ReleaseKey(key);
    // One frame in the old scene lets the releases be seen before the new course starts.
    w.Step();
    // The same seed before each load makes a course play out the same way each time. A recorded
    // run holds only input, so with other random numbers it could miss the finish.
    RandomSeeding::Seed(12345);
    return w.Load(scene);
  }
  // Loads the course and plays its proof run to the win, and a second past it.
  void WinWithProofRun(const std::string& scene) {
    // A failed ASSERT leaves only this helper, not the test that called it, which then goes on to
    // its own checks.
    ASSERT_TRUE(Load(scene));
    // Without this, the win of an earlier run in the same test would end the loop below at once.
    w.log().Clear();
    ASSERT_TRUE(input.Play(ProofRun(scene)));
    // The limit is about 83 seconds of play at 60 frames a second.
    for (int i = 0; i < 5000 && !w.log().Contains("Game Won"); ++i) w.Step();
    ASSERT_TRUE(w.log().Contains("Game Won")) << scene << " was not won";
    w.Step(60);
  }
  // Loads the course, starts the run and steers off its left edge until the run ends.
  void FallOffTheLeft(const std::string& scene) {
    ASSERT_TRUE(Load(scene));
    w.log().Clear();
    input.PressKey("j");
    w.StepSeconds(1.0f);
    input.PressKey("a");
    // The fade's log line is taken as the end of the run; after 600 frames, ten seconds, the wait
    // gives up.
    for (int i = 0; i < 600 && !w.log().Contains("WhiteFadeIn!"); ++i) w.Step();
    // The keys are let go before the assertion, so they are not left held when it fails.
    input.ReleaseKey("a");
    input.ReleaseKey("j");
    ASSERT_TRUE(w.log().Contains("WhiteFadeIn!")) << "the run never ended";
    w.Step();
  }
};

TEST_F(GhostTest, AWonRunIsKeptAndTheNextRunShowsItStepForStepAsNothingThatPlays) {
  WinWithProofRun("Practice1");
  // A copy, not a reference: the recorder belongs to the scene that the next load replaces.
  const GhostTrack played = Ghosts()->Track();
  ASSERT_GT(played.poses.size(), 100u);

  GhostTrack kept;
  std::string problem;
  ASSERT_TRUE(DecodeGhost(ReadWholeFile(GhostFile("Practice1")), kept, &problem)) << problem;
  EXPECT_EQ(kept.scene, "Practice1");
  EXPECT_TRUE(kept.score.won);
  ASSERT_EQ(kept.poses.size(), played.poses.size());
  // Positions are stored as whole floats, so they must come back equal. ASSERT stops at the first
  // pose that differs instead of reporting hundreds.
  for (std::size_t i = 0; i < kept.poses.size(); ++i) {
    ASSERT_FLOAT_EQ(kept.poses[i].position.x, played.poses[i].position.x) << i;
    ASSERT_FLOAT_EQ(kept.poses[i].position.y, played.poses[i].position.y) << i;
    ASSERT_FLOAT_EQ(kept.poses[i].position.z, played.poses[i].position.z) << i;
  }

  ASSERT_TRUE(Load("Practice1"));
  ASSERT_TRUE(input.Play(ProofRun("Practice1")));
  w.Step();
  SceneObject* ghost = Ghosts()->Ghost();
  ASSERT_NE(ghost, nullptr);
  EXPECT_NE(ghost->Name(), "Player");
  EXPECT_NE(ghost->Tag(), "Player");
  // The ghost may carry nothing that can be hit, moved by physics or taken for a skill's clone;
  // otherwise it could change the run it is shown in.
  EXPECT_EQ(ghost->GetComponentInChildren<Collider>(true), nullptr);
  EXPECT_EQ(ghost->GetComponentInChildren<RigidBody>(true), nullptr);
  EXPECT_EQ(ghost->GetComponentInChildren<Clone>(true), nullptr);
  EXPECT_EQ(SceneObject::FindWithTag("Player")->Name(), "Player") << "the player is still found as the player";
  auto* look = ghost->GetComponent<MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_LT(look->SharedMaterial()->MainColor().a, 1.0f) << "translucent";

  for (int i = 0; i < 300; ++i) {
    w.Step();
    // The number of poses recorded so far tells how many physics steps the run has made, which
    // need not match the frames. After n steps the ghost must stand at pose n - 1; before the
    // first step there is nothing to compare.
    const std::size_t step = Ghosts()->Track().poses.size();
    if (step == 0) continue;
    const Vector3 at = ghost->transform.Position(), want = kept.poses[step - 1].position;
    ASSERT_NEAR(at.z, want.z, 1e-4f) << "step " << step;
    ASSERT_NEAR(at.x, want.x, 1e-4f) << "step " << step;
  }
}

TEST_F(GhostTest, AGhostIsReplacedOnlyByABetterRun) {
  GhostTrack old;
  old.scene = "Practice1";
  // Two poses are enough, because only the score decides. They also differ from any real run, so a
  // replaced file is certain to have other bytes.
  old.poses = {{{0, 0.5f, 0}, {}}, {{0, 0.5f, 1}, {}}};
  const struct {
    const char* what;
    GhostScore ghost;
    bool won;  // the run played: the proof run, else a fall off the left edge
    bool replaced;
  } cases[] = {
      {"a win over a ghost that did not finish", {80, false, 5}, true, true},
      {"a win slower than the ghost's", {100, true, 1.0f}, true, false},
      {"a win faster than the ghost's", {100, true, 999.0f}, true, true},
      {"an early fall after a ghost that got further", {60, false, 5}, false, false},
      {"an early fall after a ghost that barely started", {0.01f, false, 5}, false, true},
  };
  for (const auto& c : cases) {
    old.score = c.ghost;
    const std::string before = EncodeGhost(old);
    Put(GhostFile("Practice1"), before);
    if (c.won) WinWithProofRun("Practice1");
    else FallOffTheLeft("Practice1");
    // Comparing whole files catches both errors: a better run that was not saved and a worse one
    // that was.
    EXPECT_EQ(ReadWholeFile(GhostFile("Practice1")) != before, c.replaced) << c.what;
    // The progress stored by this case is removed so that it has no say in the next one.
    PrefKeys::Progress("Practice1").Delete();
  }
}

TEST_F(GhostTest, OnATimedCourseTheStoredBestTimeDecides) {
  // This load serves only to read the codes that make up the record's key. The key is then a value
  // of its own and stays usable after the later loads replace the level manager.
  ASSERT_TRUE(Load("Practice2"));
  const auto* level = w.scene().FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  const FloatKey best =
      PrefKeys::BestTime(PrefKeys::TimingRecord(level->LevelCategoryCode, level->LevelChapter, level->LevelNumber));
  // The same run is played against two stored times: it cannot beat 1 second, so no ghost is kept,
  // and it easily beats 999.
  for (const auto& [stored, kept] : {std::pair{1.0f, false}, std::pair{999.0f, true}}) {
    // With the file gone beforehand, its existence after the run tells whether this run was kept.
    fs::remove(GhostFile("Practice2"));
    best.Set(stored);
    WinWithProofRun("Practice2");
    EXPECT_EQ(fs::exists(GhostFile("Practice2")), kept) << "best time " << stored;
  }
}

// The timing results keep the best time; the same run again ties it and keeps the ghost it made.
TEST_F(GhostTest, OnATimedCourseTheSameRunAgainTiesTheBestTimeTheResultsKeptAndLeavesTheGhost) {
  WinWithProofRun("Timing1");
  const std::string first = ReadWholeFile(GhostFile("Timing1"));
  ASSERT_FALSE(first.empty());
  w.StepSeconds(4);  // the results panel shows 3 s after the finish and keeps the best time
  const auto* level = w.scene().FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  const FloatKey record = PrefKeys::TimingRecord(level->LevelCategoryCode, level->LevelChapter, level->LevelNumber);
  // Reading with a default of 0 makes a missing record fail here, before the ghost's time is
  // compared with it.
  ASSERT_GT(PrefKeys::BestTime(record).Get(0.0f), 0.0f) << w.log().Dump();
  GhostTrack kept;
  ASSERT_TRUE(DecodeGhost(first, kept, nullptr));
  EXPECT_FLOAT_EQ(kept.score.seconds, PrefKeys::BestTime(record).Get(0.0f)) << "the ghost's time is the results' time";

  // The tutorial, shown on the first run only, would make the second one another run.
  PrefKeys::TutorialEnabled("Timing1").Delete();
  // These two keys can still be held at the end of this course's proof run, and the fixture's Load
  // lets go only of A, D and J.
  for (const char* key : {"w", "return"}) input.ReleaseKey(key);
  WinWithProofRun("Timing1");
  w.StepSeconds(4);
  EXPECT_EQ(ReadWholeFile(GhostFile("Timing1")), first) << "a tie is no better run";
}

TEST_F(GhostTest, ABadGhostOrDeathMarksFileIsIgnoredWithAWarningAndTheLevelPlays) {
  GhostTrack good;
  good.scene = "Practice1";
  good.poses = {{{0, 0.5f, 0}, {}}};
  const std::string bytes = EncodeGhost(good);
  std::string otherVersion = bytes;
  otherVersion[4] = 7;
  GhostTrack foreign = good;
  // A whole and valid file that only names the wrong scene, so the name inside must be checked
  // too.
  foreign.scene = "Normal2";
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"truncated", bytes.substr(0, bytes.size() - 6)},
      {"of another version", otherVersion},
      {"of another scene", EncodeGhost(foreign)},
  };
  for (const auto& [what, content] : cases) {
    Put(GhostFile("Practice1"), content);
    // The same bytes go into both files. None of them is a death-marks file, as even the intact
    // ghost carries another mark at its start.
    Put(DeathsFile("Practice1"), content);
    ASSERT_TRUE(Load("Practice1"));
    // Cleared after the load and before the first frame, so the warnings looked for must come from
    // that frame.
    w.log().Clear();
    w.Step();
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "ghost file")) << what << "\n" << w.log().Dump();
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "death-marks file")) << what << "\n" << w.log().Dump();
    EXPECT_EQ(Ghosts()->Ghost(), nullptr) << what;
    SceneObject* player = SceneObject::FindWithTag("Player");
    const float z0 = player->transform.Position().z;
    input.PressKey("j");
    w.StepSeconds(1.5f);
    input.ReleaseKey("j");
    // A warning alone is not enough: the cube must still start and run forward with the bad files
    // in place.
    EXPECT_GT(player->transform.Position().z, z0 + 3) << what << ": the level plays";
  }
}

TEST_F(GhostTest, TheLatestFiftyDeathsAreMarkedTheOlderFainter) {
  DeathMarks fifty;
  fifty.scene = "Practice1";
  // The marks lie at z = 10 to 59, in the order they were added, so the oldest can be told by its
  // z.
  for (int i = 0; i < 50; ++i) AddDeathMark(fifty, {-1, 0.5f, 10.0f + i});
  Put(DeathsFile("Practice1"), EncodeDeathMarks(fifty));

  FallOffTheLeft("Practice1");
  const Vector3 fell = SceneObject::FindWithTag("Player")->transform.Position();
  DeathMarks after;
  std::string problem;
  ASSERT_TRUE(DecodeDeathMarks(ReadWholeFile(DeathsFile("Practice1")), after, &problem)) << problem;
  ASSERT_EQ(after.places.size(), 50u);
  // The fall adds a fifty-first mark, which pushes out the one at z = 10 and leaves 11 at the
  // front.
  EXPECT_FLOAT_EQ(after.places.front().z, 11.0f) << "the oldest went";
  // A whole unit is allowed, because the place marked and the place where the player is found some
  // frames later need not be the same.
  EXPECT_NEAR(after.places.back().z, fell.z, 1.0f) << "the newest is where the player fell";
  EXPECT_LT(after.places.back().x, -2.0f);
  EXPECT_GT(after.places.back().y, 0.4f) << "a fall is marked at the course's height, not under it";

  ASSERT_TRUE(Load("Practice1"));
  w.Step();
  const auto& shown = w.scene().FindObjectOfType<DeathMarkers>()->Shown();
  ASSERT_EQ(shown.size(), 50u);
  auto alpha = [](const Ref<SceneObject>& m) {
    return m->GetComponentInChildren<MeshRenderer>()->GetMaterial()->MainColor().a;
  };
  // The shown list runs from oldest to newest like the file, and the first must have less than
  // half the opacity of the last.
  EXPECT_LT(alpha(shown.front()), alpha(shown.back()) / 2) << "the oldest is the faintest";
  EXPECT_EQ(shown.back()->GetComponentInChildren<Collider>(true), nullptr);
}

TEST_F(GhostTest, WithTheSwitchOffNothingIsShownButTheBestRunIsStillKept) {
  // Set before any course is loaded, so it holds for all three loads below.
  PrefKeys::GhostEnabled.Set(0);
  WinWithProofRun("Practice1");
  // The switch governs only what is shown; both files must still be written, so that turning it on
  // again has something to show.
  EXPECT_TRUE(fs::exists(GhostFile("Practice1")));
  FallOffTheLeft("Practice1");
  EXPECT_TRUE(fs::exists(DeathsFile("Practice1")));
  ASSERT_TRUE(Load("Practice1"));
  w.Step();
  EXPECT_EQ(Ghosts()->Ghost(), nullptr);
  EXPECT_TRUE(w.scene().FindObjectOfType<DeathMarkers>()->Shown().empty());
}

}  // namespace
