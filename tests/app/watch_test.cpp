// --watch plays a proof run in a window (under Xvfb in CI) frame for frame as a headless replay
// plays it: "Game Won" in the same frame, and the player's records untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

// The log of `frames` frames of Practice1's proof run, headless or watched, from `prefs`.
std::string Play(const fs::path& dir, bool watch, long frames, const fs::path& prefs) {
  const std::string run = std::string(RUNCUBE_SOURCE_DIR) + "/data/Replays/Practice1.input";
  const fs::path log = dir / "run.log";
  fs::remove(log);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const std::string cmd = std::string(RUNCUBE_EXE) + " --data " + RUNCUBE_SOURCE_DIR + "/data" +
                          (watch ? " --window 320x200 --speed 16 --watch " + run
                                 : " --headless --scene Practice1 --input " + run) +
                          " --frames " + std::to_string(frames) + " --prefs " + prefs.string() + " --log " +
                          log.string() + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return ReadWholeFile(log);
}

TEST(WatchTest, AWatchedProofRunIsWonInTheSameFrameAsAHeadlessReplayAndKeepsNoRecords) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  const fs::path dir = fs::temp_directory_path() / ("runcube-watch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The frame the headless replay wins in: the first N whose run logs the win.
  long won = 0;
  for (long n = 560; n < 700 && !won; n += 20) {
    if (Play(dir, false, n, dir / "fresh.json").find("Game Won") != std::string::npos) won = n;
    fs::remove_all(dir / "ghosts");
    fs::remove(dir / "fresh.json");
  }
  ASSERT_GT(won, 0) << "the headless replay never won";
  while (Play(dir, false, won - 1, dir / "fresh.json").find("Game Won") != std::string::npos) {
    --won;
    fs::remove_all(dir / "ghosts");
    fs::remove(dir / "fresh.json");
  }
  fs::remove_all(dir / "ghosts");
  fs::remove(dir / "fresh.json");

  const std::string before = Play(dir, true, won - 1, dir / "watched.json");
  EXPECT_EQ(before.find("Game Won"), std::string::npos) << "watched: won before frame " << won << "\n" << before;
  const std::string at = Play(dir, true, won, dir / "watched.json");
  EXPECT_NE(at.find("Game Won"), std::string::npos) << "watched: not won in frame " << won << "\n" << at;
  EXPECT_FALSE(fs::exists(dir / "watched.json")) << "a watched run stores no records";
  EXPECT_FALSE(fs::exists(dir / "ghosts")) << "nor a ghost";
  fs::remove_all(dir);
}

}  // namespace
