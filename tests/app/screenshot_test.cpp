// F12 in a window (under Xvfb in CI) writes a PNG into the pictures folder and says so; a folder
// or a name planted as a link there is never followed, and nothing already there is replaced.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
  int rc = -1;
  std::string log;
};

// Plays Practice1 in a small window, pressing F12 at frame 20, with XDG_PICTURES_DIR = `pictures`.
Shot PressF12(const fs::path& dir, const fs::path& pictures) {
  std::ofstream(dir / "f12.input") << "20 key_down f12\n21 key_up f12\n";
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::string cmd = "XDG_PICTURES_DIR='" + pictures.string() + "' " + RUNCUBE_EXE + " --window 320x200 --data " +
                          RUNCUBE_SOURCE_DIR + "/data --scene Practice1 --frames 40 --prefs " +
                          (dir / "p.json").string() + " --input " + (dir / "f12.input").string() + " --log " +
                          (dir / "run.log").string() + " > /dev/null 2>&1";
  Shot s;
  s.rc = std::system(cmd.c_str());
  s.log = ReadWholeFile(dir / "run.log");
  return s;
}

std::vector<fs::path> Pngs(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".png" && !e.is_symlink()) out.push_back(e.path());
  return out;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    dir = fs::temp_directory_path() / ("runcube-screenshot-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ScreenshotTest, F12WritesAPngIntoRuncubeInThePicturesFolderAndSaysSo) {
  const Shot s = PressF12(dir, dir / "pictures");
  ASSERT_EQ(s.rc, 0) << s.log;
  const std::vector<fs::path> shots = Pngs(dir / "pictures" / "Runcube");
  ASSERT_EQ(shots.size(), 1u) << s.log;
  EXPECT_NE(s.log.find("Screenshot saved: " + shots[0].string()), std::string::npos) << s.log;
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(shots[0].c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
}

TEST_F(ScreenshotTest, APlantedLinkIsNeverFollowedNorAnythingThereReplaced) {
  // Every name the next seconds could give is taken by a link to a file of someone else's.
  fs::create_directories(dir / "pictures" / "Runcube");
  std::ofstream(dir / "theirs.txt") << "keep me";
  const std::time_t now = std::time(nullptr);
  for (int i = 0; i < 30; ++i) {
    const std::time_t t = now + i;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::create_symlink(dir / "theirs.txt", dir / "pictures" / "Runcube" / ("runcube-" + std::string(stamp) + ".png"));
  }
  Shot s = PressF12(dir, dir / "pictures");
  ASSERT_EQ(s.rc, 0) << s.log;
  EXPECT_EQ(ReadWholeFile(dir / "theirs.txt"), "keep me");
  EXPECT_EQ(Pngs(dir / "pictures" / "Runcube").size(), 1u) << "saved under a free name\n" << s.log;

  // A "Runcube" that is a link to another folder is not written into.
  fs::create_directories(dir / "elsewhere");
  fs::create_directories(dir / "pictures2");
  fs::create_directory_symlink(dir / "elsewhere", dir / "pictures2" / "Runcube");
  s = PressF12(dir, dir / "pictures2");
  ASSERT_EQ(s.rc, 0) << s.log;
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
  EXPECT_NE(s.log.find("Screenshot not saved"), std::string::npos) << s.log;
}

}  // namespace
