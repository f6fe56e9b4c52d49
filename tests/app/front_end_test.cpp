// runcube without --scene starts where a player starts: the logo, which hands over to the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// The log of a headless run of `frames` frames from a fresh preference file, without --scene.
std::string RunFromTheStart(int frames) {
  auto dir = std::filesystem::temp_directory_path() / ("runcube-front-end-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cmd = std::string(RUNCUBE_EXE) + " --headless --data " + RUNCUBE_SOURCE_DIR + "/data --frames " +
                          std::to_string(frames) + " --prefs " + (dir / "prefs.json").string() + " --log " +
                          (dir / "run.log").string() + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir / "run.log");
  std::stringstream log;
  log << in.rdbuf();
  std::filesystem::remove_all(dir);
  return log.str();
}

TEST(FrontEnd, WithoutASceneTheGameOpensAtTheLogoAndGoesOnToTheMenu) {
  // The menu builds its level pages as it opens: not in the logo's first second, well after it.
  const std::string logo = RunFromTheStart(60);
  EXPECT_EQ(logo.find("Regenerating UI..."), std::string::npos) << logo;
  const std::string menu = RunFromTheStart(360);
  EXPECT_NE(menu.find("Regenerating UI..."), std::string::npos) << menu;
  EXPECT_EQ(menu.find("[error]"), std::string::npos) << menu;
}
}  // namespace
