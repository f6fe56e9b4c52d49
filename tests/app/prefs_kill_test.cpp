// Kills headless proof runs at random moments, over and over, each lane on one preference file that
// holds a canary key: after every kill the file must still be a whole store with the canary, and no
// death counter may have gone back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/prefs_store.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

constexpr unsigned kSeed = 20240612;
constexpr int kLanes = 2;
constexpr int kKillsPerLane = 25;
// A proof run plays in about 0.3 s and tears down for about 1 s more (sanitizers included), so kills
// land in start-up, play, the last save and the exit alike.
constexpr int kLatestKillMs = 800;
constexpr int kCanary = 424242;
const char* const kCounters[] = {"EasyDeathNum", "NormalDeathNum", "HardDeathNum", "HellDeathNum", "TotalDeathNum"};

const std::string kData = std::string(RUNCUBE_SOURCE_DIR) + "/data";

std::vector<std::string> Courses() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(kData + "/Replays")) {
    // The desktop runs; a phone run (Normal1.android) plays the same course another way.
    const std::string stem = e.path().stem().string();
    if (e.path().extension() == ".input" && stem.find('.') == std::string::npos) names.push_back(stem);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Starts a headless proof run of `scene` on `prefs`, its output thrown away.
pid_t StartRun(const std::string& scene, const std::filesystem::path& prefs, int frames = 20000) {
  std::vector<std::string> args = {RUNCUBE_EXE, "--headless", "--data",   kData,
                                   "--scene",   scene,        "--frames", std::to_string(frames),
                                   "--input",   kData + "/Replays/" + scene + ".input",
                                   "--prefs",   prefs.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

struct Lane {
  std::filesystem::path dir;
  std::filesystem::path prefs;
  std::mt19937 rng;
  pid_t pid = -1;
  Clock::time_point killAt;
  std::string what;  // the current run, for failure messages
  int kills = 0;
  int round = 0;
  std::map<std::string, int> counters;
};

// The file must be a whole store that still holds the canary and counters no lower than before.
void Check(Lane& lane) {
  std::ifstream in(lane.prefs, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  PrefsStore store;
  const auto report = store.ParseText(text.str());
  ASSERT_TRUE(report.ok) << lane.what << ": " << report.problem << "\n" << text.str();
  EXPECT_TRUE(report.dropped.empty()) << lane.what << "\n" << text.str();
  ASSERT_EQ(store.GetInt("KillTestCanary", -1), kCanary) << lane.what << "\n" << text.str();
  for (const char* key : kCounters) {
    const int now = store.GetInt(key, 0);
    EXPECT_GE(now, lane.counters[key]) << lane.what << ": " << key << " went back";
    lane.counters[key] = now;
  }
}

TEST(PrefsKillTest, KilledProofRunsNeverBreakOrShrinkThePreferenceFile) {
  const auto courses = Courses();
  ASSERT_FALSE(courses.empty());
  const auto root = std::filesystem::temp_directory_path() / ("runcube-kill-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  Lane lanes[kLanes];
  for (int i = 0; i < kLanes; ++i) {
    Lane& lane = lanes[i];
    lane.dir = root / ("lane" + std::to_string(i));
    lane.prefs = lane.dir / "prefs.json";
    lane.rng.seed(kSeed + i);
    std::filesystem::create_directories(lane.dir);
    std::ofstream(lane.prefs) << R"({"int": {"KillTestCanary": )" << kCanary << "}}";
  }

  int finishedFirst = 0;
  const auto started = Clock::now();
  for (;;) {
    for (int i = 0; i < kLanes; ++i) {
      Lane& lane = lanes[i];
      if (lane.pid > 0 || lane.kills == kKillsPerLane) continue;
      const std::string& scene = courses[std::uniform_int_distribution<std::size_t>(0, courses.size() - 1)(lane.rng)];
      const int delayMs = std::uniform_int_distribution<int>(0, kLatestKillMs)(lane.rng);
      lane.what = "seed " + std::to_string(kSeed) + ", lane " + std::to_string(i) + ", round " +
                  std::to_string(++lane.round) + ": " + scene + " killed after " + std::to_string(delayMs) + " ms";
      lane.pid = StartRun(scene, lane.prefs);
      ASSERT_GT(lane.pid, 0) << lane.what;
      lane.killAt = Clock::now() + std::chrono::milliseconds(delayMs);
    }
    Lane* next = nullptr;
    for (Lane& lane : lanes) {
      if (lane.pid > 0 && (!next || lane.killAt < next->killAt)) next = &lane;
    }
    if (!next) break;
    std::this_thread::sleep_until(next->killAt);
    int status = 0;
    if (waitpid(next->pid, &status, WNOHANG) == 0) {
      kill(next->pid, SIGKILL);
      waitpid(next->pid, &status, 0);
      ++next->kills;
    } else {
      ++finishedFirst;  // ended before its moment: not a kill, the lane goes again
    }
    next->pid = -1;
    Check(*next);
    if (HasFatalFailure()) break;
  }
  for (Lane& lane : lanes) {
    if (lane.pid > 0) {
      kill(lane.pid, SIGKILL);
      waitpid(lane.pid, nullptr, 0);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  RecordProperty("kills", lanes[0].kills + lanes[1].kills);
  RecordProperty("finished_first", finishedFirst);
  RecordProperty("total_deaths", lanes[0].counters["TotalDeathNum"] + lanes[1].counters["TotalDeathNum"]);
  RecordProperty("seconds", std::to_string(seconds));

  // A run that ends normally afterwards loads the file and leaves no temporary file of the killed ones.
  if (!HasFatalFailure()) {
    for (Lane& lane : lanes) lane.pid = StartRun(courses.front(), lane.prefs, 30);
    for (Lane& lane : lanes) {
      int status = -1;
      waitpid(lane.pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << lane.prefs;
      lane.what = "the closing run of " + lane.prefs.string();
      Check(lane);
      for (const auto& e : std::filesystem::directory_iterator(lane.dir)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
      }
    }
  }
  std::filesystem::remove_all(root);
}
}  // namespace
