// The runcube executable: options, exit codes and a headless run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// Drives the built executable as a child process and judges it from outside, by exit code, printed
// text and the files it leaves on disk. RunExe turns an argument string into a Result, which the
// tests compare with the wanted code and message fragments: 0 for a run that worked, 2 for refused
// options, input scripts or preference paths. Tests that need files put them in the temp directory
// under a name with the process id, so test processes running side by side do not share them.
struct Result {
  // -1 stands for no normal exit: popen failed, or the shell it started was ended by a signal.
  int code;
  std::string output;
};

Result RunExe(const std::string& args) {
  // The arguments reach the shell unquoted, so it splits them at spaces and a path holding a space
  // would arrive as two arguments. popen captures only standard output, hence the redirection that
  // brings in error messages too.
  std::string cmd = std::string(RUNCUBE_EXE) + " " + args + " 2>&1";
  Result r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // fgets returns at a newline or after 4095 characters, so a longer line comes in pieces that the
  // appending joins again.
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  // pclose waits for the child and returns a wait status, not the exit code: on Linux an exit with
  // 2 arrives as 512, from which WEXITSTATUS takes the 2.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Fixtures() { return std::string(RUNCUBE_SOURCE_DIR) + "/tests/app/fixtures/data"; }

TEST(RunnerTest, HelpAndVersionExitZero) {
  Result help = RunExe("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  EXPECT_NE(help.output.find("--quality LEVEL"), std::string::npos);
  Result version = RunExe("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_NE(version.output.find("runcube "), std::string::npos);
}

// The dynamic loader names every library a run maps (LD_DEBUG=files): runs that open no window
// and no sound device map none of the device libraries, and --version and --help not even FFmpeg.
TEST(RunnerTest, HeadlessRunsAndVersionMapNoDeviceLibraries) {
  auto prefs = std::filesystem::temp_directory_path() / ("runcube-runner-maps-" + std::to_string(::getpid()) + ".json");
  // Set in this process because the children started by popen inherit its environment.
  setenv("LD_DEBUG", "files", 1);
  Result version = RunExe("--version");
  Result help = RunExe("--help");
  Result headless = RunExe("--headless --data " + std::string(RUNCUBE_SOURCE_DIR) + "/data --scene Practice1 --frames 2 --prefs " +
                           prefs.string());
  // Unset before the first ASSERT, which could leave the test early and pass the setting on to
  // later tests.
  unsetenv("LD_DEBUG");
  std::filesystem::remove(prefs);
  ASSERT_EQ(headless.code, 0) << headless.output;
  // The checks below look for names that must be absent, so an empty loader report would satisfy
  // them all; one "file=" proves there was something to search.
  ASSERT_NE(version.output.find("file="), std::string::npos) << "the loader did not report its files";
  // Matched as plain substrings of the whole output, so "libGL" also catches names that merely
  // begin with it, such as libGLX.
  for (const char* lib : {"libSDL2", "libepoxy", "libGL", "libimgui", "runcube-display", "runcube-audio"}) {
    EXPECT_EQ(version.output.find(lib), std::string::npos) << "--version maps " << lib;
    EXPECT_EQ(help.output.find(lib), std::string::npos) << "--help maps " << lib;
    EXPECT_EQ(headless.output.find(lib), std::string::npos) << "a headless run maps " << lib;
  }
  // Sound clip lengths are still measured by decoding, with the video module's FFmpeg.
  for (const char* lib : {"libavcodec", "libavformat", "runcube-video"}) {
    EXPECT_EQ(version.output.find(lib), std::string::npos) << "--version maps " << lib;
    EXPECT_EQ(help.output.find(lib), std::string::npos) << "--help maps " << lib;
  }
}

TEST(RunnerTest, BadOptionsExitTwoWithAClearMessage) {
  // Each row is a full argument string and a fragment of the message it must cause. The fragments
  // leave the rest of the wording free to change.
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {{"--bogus", "unknown option '--bogus'"},
               {"--frames", "needs a value"},
               {"--frames ten", "--frames wants a whole number"},
               {"--fixed-dt 0", "--fixed-dt wants seconds"},
               {"--window 12", "--window wants WIDTHxHEIGHT"},
               {"--platform amiga", "--platform wants"},
               {"--network wifi", "--network wants"},
               {"--seed -3", "--seed wants"},
               {"--vsync maybe", "--vsync wants on or off"},
               {"--quality ultra", "--quality wants low or high"},
               {"--speed 3", "--speed wants 0.25, 0.5, 1, 2, 4, 8 or 16"},
               {"--watch run.input --headless", "does not go with --headless, --input or --record"},
               {"--watch run.input --input other.input", "does not go with"}};
  for (const Case& c : cases) {
    Result r = RunExe(c.args);
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(RunnerTest, HeadlessRunPlaysTheGivenSceneForTheGivenFrames) {
  auto prefs = std::filesystem::temp_directory_path() / ("runcube-runner-test-prefs-" + std::to_string(::getpid()) + ".json");
  // A file left by an earlier process with the same id would give the run stored preferences;
  // removing a missing file is no error.
  std::filesystem::remove(prefs);
  Result r = RunExe("--headless --data " + Fixtures() + " --scene Plain --frames 30 --seed 1 --prefs " +
                    prefs.string());
  EXPECT_EQ(r.code, 0) << r.output;
  // --scene takes an index as well as a name.
  Result byIndex = RunExe("--headless --data " + Fixtures() + " --scene 0 --frames 3 --prefs " + prefs.string());
  EXPECT_EQ(byIndex.code, 0) << byIndex.output;
  Result missing = RunExe("--headless --data " + Fixtures() + " --scene Nowhere --frames 3 --prefs " + prefs.string());
  // Only a nonzero code is asked for here, but the message must name the scene that was not found.
  EXPECT_NE(missing.code, 0);
  EXPECT_NE(missing.output.find("Nowhere"), std::string::npos) << missing.output;
  std::filesystem::remove(prefs);
  std::filesystem::remove(prefs.string() + ".lock");
}
}  // namespace

namespace {
TEST(RunnerTest, InputScriptsArePlayedAndBadOnesRefusedWithTheLine) {
  auto dir = std::filesystem::temp_directory_path() / ("runcube-runner-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    FILE* f = std::fopen((dir / "bad.input").c_str(), "w");
    // The unknown command stands on the third line, and the comment line counts, so the error must
    // point at bad.input:3.
    std::fputs("# a comment\n3 key_down j\n4 wiggle\n", f);
    std::fclose(f);
    FILE* g = std::fopen((dir / "good.input").c_str(), "w");
    std::fputs("3 key_down j\n9 key_up j\n", g);
    std::fclose(g);
  }
  // Starts with a space because it is appended directly to a file path. Its 20 frames reach past
  // both events, at frames 3 and 9.
  std::string common = " --headless --data " + Fixtures() + " --scene Plain --frames 20 --prefs " + (dir / "p.json").string();
  Result bad = RunExe("--input " + (dir / "bad.input").string() + common);
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.output.find("bad.input:3"), std::string::npos) << bad.output;
  Result good = RunExe("--input " + (dir / "good.input").string() + " --record " + (dir / "rec.input").string() + common);
  EXPECT_EQ(good.code, 0) << good.output;
  std::FILE* rec = std::fopen((dir / "rec.input").c_str(), "r");
  ASSERT_NE(rec, nullptr);
  std::string text;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), buf.size(), rec)) text += buf.data();
  std::fclose(rec);
  // The recording must hold the events of the script that was played, under the same frame
  // numbers.
  EXPECT_NE(text.find("3 key_down j"), std::string::npos) << text;
  EXPECT_NE(text.find("9 key_up j"), std::string::npos) << text;
  std::filesystem::remove_all(dir);
}
}  // namespace

namespace {
// A --prefs path that is not a plain file belongs to someone else: stop before writing anything.
TEST(RunnerTest, PrefsThatAreNotRegularFilesStopTheRunAndAreLeftAlone) {
  auto dir = std::filesystem::temp_directory_path() / ("runcube-runner-prefs-" + std::to_string(getpid()));
  // Leftovers would make mkfifo and create_symlink fail, as both refuse a name that exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  std::fclose(std::fopen((dir / "folder" / "keep.txt").c_str(), "w"));
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  std::fclose(std::fopen((dir / "real.json").c_str(), "w"));
  // The target is relative and resolves from the link's own folder, so the link leads to the
  // real.json beside it.
  std::filesystem::create_symlink("real.json", dir / "link");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"folder", "is a directory"}, {"pipe", "is a FIFO"}, {"link", "is a symbolic link"}};
  for (const auto& c : cases) {
    const auto log = dir / "run.log";
    // Opening a FIFO for reading blocks until a writer appears, so a run that opened the pipe
    // before checking its type could hang here.
    Result r = RunExe("--headless --data " + Fixtures() + " --scene Plain --frames 3 --prefs " +
                      (dir / c.name).string() + " --log " + log.string());
    EXPECT_EQ(r.code, 2) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find((dir / c.name).string()), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(log)) << "nothing is written, the log included";
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "folder" / "keep.txt"));
  // symlink_status reports on the entry itself and follows no link.
  EXPECT_EQ(std::filesystem::symlink_status(dir / "pipe").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
  // The four are folder, pipe, real.json and link. The iterator does not descend, so keep.txt is
  // not counted, while a log, a lock or a renamed copy would make five.
  EXPECT_EQ(entries, 4) << "nothing was moved aside or created beside them";
  std::filesystem::remove_all(dir);
}
}  // namespace

namespace {
// A second game on the same preference file plays but leaves the file to the first.
TEST(RunnerTest, ASecondInstanceOnThePrefsRunsWithoutSaving) {
  auto dir = std::filesystem::temp_directory_path() / ("runcube-runner-lock-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto prefs = dir / "prefs.json";
  const std::string stored = "{\"int\": {\"Canary\": 7}}";
  {
    FILE* f = std::fopen(prefs.c_str(), "w");
    std::fputs(stored.c_str(), f);
    std::fclose(f);
  }
  // The first instance, as far as the lock goes.
  const int fd = open((prefs.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // An flock lock belongs to one opening of the file, so the child's own opening conflicts with it
  // although the test is its parent. LOCK_NB makes a lock already held fail at once instead of
  // waiting.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  // A level writes its first-run keys at once; none of them may reach the file.
  Result r = RunExe("--headless --data " + std::string(RUNCUBE_SOURCE_DIR) + "/data --scene Normal1 --frames 10 --prefs " +
                    prefs.string());
  // Closing the descriptor releases the lock, so it has to stay open until the run has ended.
  close(fd);
  EXPECT_EQ(r.code, 0) << r.output;
  const std::string said = "runcube: preferences will not be saved in this run";
  const auto at = r.output.find(said);
  EXPECT_NE(at, std::string::npos) << r.output;
  // Searches on from one past the first hit. If there was none, npos + 1 wraps to 0 and this
  // search finds nothing either, so only the check above fails.
  EXPECT_EQ(r.output.find(said, at + 1), std::string::npos) << "said once\n" << r.output;
  std::FILE* f = std::fopen(prefs.c_str(), "r");
  std::array<char, 256> buf{};
  std::string now;
  while (std::fgets(buf.data(), buf.size(), f)) now += buf.data();
  std::fclose(f);
  EXPECT_EQ(now, stored);
  std::filesystem::remove_all(dir);
}
}  // namespace
