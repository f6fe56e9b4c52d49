// Every course ships a proof run, data/Replays/<scene>.input: played headless from a fresh
// preference file it must win the course. This keeps every course winnable as physics and
// obstacles change. The runs are played as a person could play them. A run named
// <scene>.android.input plays the course on a phone steered by tilt (--platform android --gyro); a
// course drawn at random under the seed ships one run per seed, <scene>.seed<N>.input, played with
// --seed N.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
const std::filesystem::path kReplays = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data" / "Replays";
const std::filesystem::path kCourses = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "tools" / "levels" / "courses";

std::vector<std::string> ProofRuns() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(kReplays))
    if (e.path().extension() == ".input") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Played {
  std::string log;
  nlohmann::json prefs;
};

// The course of a proof run ("Normal1" for Normal1.android, "Portal3" for Portal3.seed2), and the
// options it is played with.
std::string SceneOf(const std::string& run) { return run.substr(0, run.find('.')); }
std::string OptionsOf(const std::string& run) {
  if (run.ends_with(".android")) return " --platform android --gyro";
  if (const std::size_t seed = run.find(".seed"); seed != std::string::npos) return " --seed " + run.substr(seed + 5);
  return "";
}

// Plays a proof run headless for `frames` frames from a fresh preference file.
Played Play(const std::string& run, long frames) {
  const std::string scene = SceneOf(run);
  // Other checkouts on the machine run the same test: the folder is this process's own.
  auto dir = std::filesystem::temp_directory_path() /
             ("runcube-proof-" + run + "-" + std::to_string(frames) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string data = std::string(RUNCUBE_SOURCE_DIR) + "/data";
  std::string cmd = std::string(RUNCUBE_EXE) + " --headless --data " + data + " --scene " + scene + " --frames " +
                    std::to_string(frames) + OptionsOf(run) + " --prefs " + (dir / "prefs.json").string() + " --input " +
                    (kReplays / run).string() + ".input --log " + (dir / "run.log").string() + " 2>/dev/null";
  Played p;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  p.log = Slurp(dir / "run.log");
  p.prefs = nlohmann::json::parse(Slurp(dir / "prefs.json"), nullptr, false);
  if (!p.prefs.is_object()) p.prefs = nlohmann::json::object();
  std::filesystem::remove_all(dir);
  return p;
}

// Every death counter stored, AdvDeathNum included.
std::map<std::string, int> DeathCounters(const nlohmann::json& prefs) {
  std::map<std::string, int> counters;
  if (prefs.contains("int") && prefs["int"].is_object()) {
    for (const auto& [key, value] : prefs["int"].items()) {
      if (key.size() >= 8 && key.compare(key.size() - 8, 8, "DeathNum") == 0) counters[key] = value.get<int>();
    }
  }
  return counters;
}

// The frame by which the proof run has won, as its recorder noted it.
long WinFrame(const std::string& run) {
  std::istringstream script(Slurp(kReplays / (run + ".input")));
  const std::string mark = "# Game Won after ";
  for (std::string line; std::getline(script, line);) {
    if (line.rfind(mark, 0) == 0) return std::atol(line.c_str() + mark.size());
  }
  return 0;
}

// The key of a timed course's last finishing time ("TimingRecord/code/chapter/number"), from its
// description; empty for an untimed course.
std::string TimingRecordKey(const std::string& scene) {
  const nlohmann::json course = nlohmann::json::parse(Slurp(kCourses / (scene + ".json")), nullptr, false);
  if (!course.is_object()) return "";
  const int code = course.value("code", 0);
  if (code != 1 && code != 2) return "";
  std::string number;
  for (char c : scene)
    if (c >= '0' && c <= '9') number += c;
  return "TimingRecord/" + std::to_string(code) + "/" + std::to_string(course.value("chapter", 1)) + "/" + number;
}

class ProofRun : public ::testing::TestWithParam<std::string> {};

TEST_P(ProofRun, WinsTheCourseFromAFreshStoreAndCountsNothingAfterTheWin) {
  const std::string run = GetParam();
  const std::string scene = SceneOf(run);
  const Played full = Play(run, 20000);
  EXPECT_NE(full.log.find("Game Won"), std::string::npos) << run << " was not won:\n" << full.log;
  EXPECT_EQ(full.prefs["int"].value(scene + "Percent", 0), 100);
  // A timed course keeps its time, and the result panel takes it as the first best time.
  if (const std::string record = TimingRecordKey(scene); !record.empty()) {
    const nlohmann::json floats = full.prefs.value("float", nlohmann::json::object());
    EXPECT_GT(floats.value(record, 0.0), 0.0) << record;
    EXPECT_EQ(floats.value(record + "_BestTime", 0.0), floats.value(record, -1.0)) << record << "_BestTime";
  }

  const long won = WinFrame(run);
  ASSERT_GT(won, 0) << "the proof run does not say when it wins; record it again with tools/autopilot";
  const Played atWin = Play(run, won);
  ASSERT_NE(atWin.log.find("Game Won"), std::string::npos) << "not won by frame " << won << "; record it again";
  EXPECT_EQ(DeathCounters(full.prefs), DeathCounters(atWin.prefs)) << "a death was counted after the win";
}

INSTANTIATE_TEST_SUITE_P(Courses, ProofRun, ::testing::ValuesIn(ProofRuns()), [](const auto& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
});

// Nobody presses a key again within a tenth of a second (6 frames at 60 frames a second).
TEST(ProofRuns, NoKeyChangesTwiceWithinSixFrames) {
  for (const std::string& scene : ProofRuns()) {
    SCOPED_TRACE(scene);
    std::istringstream script(Slurp(kReplays / (scene + ".input")));
    std::map<std::string, long> lastChange;
    int line = 0;
    for (std::string text; std::getline(script, text);) {
      ++line;
      std::istringstream words(text);
      long frame = 0;
      std::string event;
      if (text.empty() || text[0] == '#' || !(words >> frame >> event)) continue;
      if (event != "key_down" && event != "key_up") continue;
      for (std::string key; words >> key;) {
        auto last = lastChange.find(key);
        if (last != lastChange.end()) {
          EXPECT_GE(frame - last->second, 6) << "line " << line << ": " << text;
        }
        lastChange[key] = frame;
      }
    }
    EXPECT_FALSE(lastChange.empty()) << "no key pressed at all";
  }
}
}  // namespace
