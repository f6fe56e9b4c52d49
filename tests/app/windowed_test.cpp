// The real executable in a window (under Xvfb in CI): the showcase scene's screenshot shows a
// scene, not a blank or flat frame.
#include <gtest/gtest.h>
#include <unistd.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {
// The stored render quality opens the window (the software renderer here would pick low), and the
// command line beats it.
TEST(RunnerWindowed, StoredVideoSettingsOpenTheWindowAndOptionsBeatThem) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  auto dir = std::filesystem::temp_directory_path() / ("runcube-video-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const struct {
    const char* options;
    const char* logged;
  } cases[] = {{"", "high quality (as stored)"}, {" --quality low", "low quality (asked for)"}};
  for (const auto& c : cases) {
    std::ofstream(dir / "p.json") << R"({"int": {"VideoVSync": 0}, "float": {}, "string": {"VideoQuality": "high"}})";
    const std::string cmd = std::string(RUNCUBE_EXE) + " --window 320x200 --data " + RUNCUBE_SOURCE_DIR + "/data" +
                            " --scene Practice1 --frames 3 --prefs " + (dir / "p.json").string() + c.options +
                            " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream outFile(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find(c.logged), std::string::npos) << c.options << "\n" << out;
  }
  std::filesystem::remove_all(dir);
}

TEST(RunnerWindowed, WindowedShowcaseScreenshotIsNotBlank) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  auto dir = std::filesystem::temp_directory_path() / ("runcube-windowed-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto png = dir / "showcase.png";
  std::filesystem::remove(png);
  std::string cmd = std::string(RUNCUBE_EXE) + " --data " + RUNCUBE_SOURCE_DIR + "/data --scene Showcase --frames 90" +
                    " --fixed-dt 0.0166667 --window 640x360 --seed 3 --prefs " + (dir / "p.json").string() +
                    " --screenshot " + png.string() + " > " + (dir / "out.txt").string() + " 2>&1";
  // The GL driver keeps allocations until exit; this run checks pixels, not leaks.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // SDL's silent driver, so the sound device opens on any machine.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int status = std::system(cmd.c_str());
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << cmd;
  // Window, sound device and the logo video each came from their backend module.
  std::ifstream outFile(dir / "out.txt");
  const std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
  for (const char* line : {"Backend module 'display' loaded", "Backend module 'audio' loaded",
                           "Backend module 'video' loaded", "AudioService: sound device open"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  std::set<unsigned> colours;
  for (int i = 0; i < w * h; i += 7) {
    const unsigned char* p = px + i * 4;
    colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
  }
  // The bottom-right panel plays the logo video: a dark frame with the cyan logo.
  int panel = 0, dark = 0, cyan = 0;
  for (int y = h * 74 / 100; y < h * 95 / 100; ++y) {
    for (int x = w * 75 / 100; x < w * 97 / 100; ++x, ++panel) {
      const unsigned char* p = px + (y * w + x) * 4;
      dark += std::max({p[0], p[1], p[2]}) < 60;
      cyan += p[2] > 150 && p[1] > 100 && p[0] < 120;
    }
  }
  stbi_image_free(px);
  EXPECT_GT(colours.size(), 50u) << "a lit scene has many colours";
  EXPECT_GT(dark, panel / 2) << "no video frame in the panel";
  EXPECT_GT(cyan, panel / 100) << "no logo in the video panel";
  std::filesystem::remove_all(dir);
}
}  // namespace
