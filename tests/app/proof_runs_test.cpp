// Every course ships a proof run, data/Replays/<scene>.input: played headless from a fresh
// preference file it must win the course. This keeps every course winnable as physics and
// obstacles change. The runs are played as a person could play them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
const std::filesystem::path kReplays = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data" / "Replays";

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

class ProofRun : public ::testing::TestWithParam<std::string> {};

TEST_P(ProofRun, WinsTheCourseFromAFreshStore) {
  const std::string scene = GetParam();
  // Other checkouts on the machine run the same test: the folder is this process's own.
  auto dir = std::filesystem::temp_directory_path() / ("runcube-proof-" + scene + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string data = std::string(RUNCUBE_SOURCE_DIR) + "/data";
  std::string cmd = std::string(RUNCUBE_EXE) + " --headless --data " + data + " --scene " + scene +
                    " --frames 20000 --prefs " + (dir / "prefs.json").string() + " --input " + (kReplays / scene).string() +
                    ".input --log " + (dir / "run.log").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string log = Slurp(dir / "run.log");
  EXPECT_NE(log.find("Game Won"), std::string::npos) << scene << " was not won:\n" << log;
  nlohmann::json prefs = nlohmann::json::parse(Slurp(dir / "prefs.json"));
  EXPECT_EQ(prefs["int"].value(scene + "Percent", 0), 100);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Courses, ProofRun, ::testing::ValuesIn(ProofRuns()),
                         [](const auto& info) { return info.param; });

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
