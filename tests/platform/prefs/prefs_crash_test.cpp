// Kills a process in the middle of saving, over and over: the file must always be one whole version.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_dir.h"

namespace {

// Two clearly different versions, a few MB each so a save is long enough to be killed inside.
void Fill(PrefsStore& s, char flavour) {
  s.DeleteAll();
  for (int i = 0; i < 4; ++i) {
    const std::string key = std::string(1, flavour) + std::to_string(i);
    s.SetString(key, std::string(512 * 1024 + i, flavour));
    s.SetInt(key + "_n", i);
    s.SetFloat(key + "_f", 0.1f * static_cast<float>(i));
  }
}

TEST(PrefsCrashTest, KilledWhileSavingLeavesOldOrNewFileNeverBroken) {
  Log::SetStderr(false);
  TempDir dir;
  const auto file = dir.path / "prefs.json";

  // Both versions live in the parent; each forked child inherits them and only saves.
  PrefsStore store[2];
  std::string version[2];
  for (int v = 0; v < 2; ++v) {
    store[v].Open(file);
    Fill(store[v], v == 0 ? 'a' : 'b');
  }
  ASSERT_TRUE(store[1].Save());
  version[1] = ReadAll(file);
  // Timing one save lets the kills land anywhere in one, not just in the serialising part.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(store[0].Save());
  const auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  version[0] = ReadAll(file);
  ASSERT_NE(version[0], version[1]);

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<long> delayUs(0, 2 * saveUs + 1000);
  int seen[2] = {0, 0};
  for (int round = 0; round < 20; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      bool told = false;
      for (int n = 1;; ++n) {
        store[n % 2].Save();
        if (!told) told = write(ready[1], "x", 1) == 1;
      }
      _exit(0);
    }
    close(ready[1]);
    char c = 0;
    // Wait until the child is in its save loop, then kill it at a random moment.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    // Until then keep reading the file: a kill leaves exactly what a reader sees at that instant, so
    // every read is one more crash moment checked.
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
    std::string torn;
    while (torn.empty() && std::chrono::steady_clock::now() < killAt) {
      std::string now = ReadAll(file);
      if (now != version[0] && now != version[1]) torn = now.empty() ? "(empty)" : now.substr(0, 40);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    EXPECT_EQ(torn, "") << "round " << round << ": a reader saw a half-written file";

    const std::string now = ReadAll(file);
    const bool isOld = now == version[0];
    const bool isNew = now == version[1];
    ASSERT_TRUE(isOld || isNew) << "round " << round << ": file is neither version (" << now.size()
                                << " bytes)";
    ++seen[isNew ? 1 : 0];
  }
  RecordProperty("save_us", static_cast<int>(saveUs));
  RecordProperty("old_seen", seen[0]);
  RecordProperty("new_seen", seen[1]);

  // The next open sweeps the half-written temporary files and loads the whole version.
  LogCapture log;
  PrefsStore s;
  EXPECT_TRUE(s.Open(file));
  EXPECT_TRUE(s.HasKey("a0") || s.HasKey("b0"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Dump();
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
  Log::SetStderr(true);
}

}  // namespace
