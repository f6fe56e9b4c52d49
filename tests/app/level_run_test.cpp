// A practice course played by the real executable, headless, from a fresh preference file, with
// J held from the first frame: the start, the deaths and the stored progress.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LevelRun, Practice1WithJHeldDiesAtTheWallAndKeepsItsBestProgress) {
  auto dir = std::filesystem::temp_directory_path() / ("runcube-level-run-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "hold-j.input") << "# hold J from the first frame\n0 key_down j\n";
  std::string cmd = std::string(RUNCUBE_EXE) + " --headless --data " + RUNCUBE_SOURCE_DIR + "/data --scene Practice1" +
                    " --frames 2400 --seed 7 --prefs " + (dir / "prefs.json").string() + " --input " +
                    (dir / "hold-j.input").string() + " --log " + (dir / "run.log").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  nlohmann::json prefs = nlohmann::json::parse(Slurp(dir / "prefs.json"));
  // Straight ahead the first wall in the cube's way stands across the course at z = 126 of 160:
  // about 78 %.
  int best = prefs["int"].value("Practice1Percent", -1);
  EXPECT_GE(best, 76);
  EXPECT_LE(best, 79);
  int deaths = prefs["int"].value("TotalDeathNum", 0);
  EXPECT_GE(deaths, 3) << "J stays held, so every reload starts and dies again";
  EXPECT_EQ(prefs["int"].value("NormalDeathNum", 0), deaths) << "no difficulty stored counts as normal";
  EXPECT_EQ(prefs["int"].value("AdvDeathNum", 0), deaths) << "chapter 2 counts towards adverts";
  EXPECT_FLOAT_EQ(prefs["float"].value("GeneralVolume", -1.0f), 0.7f);

  // The log tells the same story in order: playing, fading out after the death, playing again.
  std::string log = Slurp(dir / "run.log");
  auto first = log.find("We are now playing level Practice1Percent");
  ASSERT_NE(first, std::string::npos) << log;
  auto fade = log.find("WhiteFadeIn!", first);
  ASSERT_NE(fade, std::string::npos) << log;
  EXPECT_NE(log.find("We are now playing level Practice1Percent", fade), std::string::npos) << log;
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
  std::filesystem::remove_all(dir);
}
}  // namespace
