// Every course ships a proof run, data/Replays/<scene>.input: played headless from a fresh
// preference file it must win the course. This keeps every course winnable as physics and
// obstacles change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::vector<std::string> ProofRuns() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::string(RUNCUBE_SOURCE_DIR) + "/data/Replays"))
    if (e.path().extension() == ".input") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ProofRun : public ::testing::TestWithParam<std::string> {};

TEST_P(ProofRun, WinsTheCourseFromAFreshStore) {
  const std::string scene = GetParam();
  auto dir = std::filesystem::temp_directory_path() / ("runcube-proof-" + scene + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string data = std::string(RUNCUBE_SOURCE_DIR) + "/data";
  std::string cmd = std::string(RUNCUBE_EXE) + " --headless --data " + data + " --scene " + scene +
                    " --frames 20000 --prefs " + (dir / "prefs.json").string() + " --input " + data + "/Replays/" +
                    scene + ".input --log " + (dir / "run.log").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream logFile(dir / "run.log");
  std::stringstream log;
  log << logFile.rdbuf();
  EXPECT_NE(log.str().find("Game Won"), std::string::npos) << scene << " was not won:\n" << log.str();
  std::ifstream prefsFile(dir / "prefs.json");
  nlohmann::json prefs = nlohmann::json::parse(prefsFile);
  EXPECT_EQ(prefs["int"].value(scene + "Percent", 0), 100);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Courses, ProofRun, ::testing::ValuesIn(ProofRuns()),
                         [](const auto& info) { return info.param; });
}  // namespace
