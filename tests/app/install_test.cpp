// The game as people install it: `cmake --install` into a temporary prefix gives a game that runs
// from any folder without --data, a desktop entry that validates and starts it, and a Debian
// package that names the libraries it needs, those its backend modules load and the fonts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command; its standard output and error land in `out`.
int Shell(const std::string& command, std::string* out = nullptr, const fs::path& outFile = {}) {
  // The process id keeps test processes running side by side from writing to one capture file.
  const fs::path capture = outFile.empty() ? fs::temp_directory_path() / ("runcube-sh-" + std::to_string(::getpid())) : outFile;
  // The redirection is appended to the command text, so after "cd x && y" it covers y alone.
  const int rc = std::system((command + " > '" + capture.string() + "' 2>&1").c_str());
  if (out) *out = ReadWholeFile(capture);
  if (outFile.empty()) fs::remove(capture);
  // std::system returns a wait status, not an exit code: on Linux exit 3 arrives as 768 and
  // becomes 3 here. A shell ended by a signal gives -1, which no caller takes for success.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The install runs once for the whole suite, and the tests share its tree through the static root_
// and installed_. What a test produces goes beside the prefix, and none depends on another having
// run.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("runcube-install-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "elsewhere");
    std::string out;
    installed_ = Shell(std::string("'") + RUNCUBE_CMAKE + "' --install '" + RUNCUBE_BINARY_DIR + "' --prefix '" +
                           (root_ / "prefix").string() + "'", &out) == 0;
    // ADD_FAILURE records the output without stopping anything; the tests are held back by SetUp,
    // whose fatal ASSERT makes gtest skip the test body.
    if (!installed_) ADD_FAILURE() << out;
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  void SetUp() override { ASSERT_TRUE(installed_); }
  static fs::path Prefix() { return root_ / "prefix"; }

  static inline fs::path root_;
  static inline bool installed_ = false;
};

TEST_F(InstallTest, EverythingLandsInItsPlace) {
  for (const char* file : {"bin/runcube", "share/runcube/Scenes/Logo.scene.json", "share/runcube/LevelNames/scenes.txt",
                           "lib/runcube/backends/runcube-display.so", "lib/runcube/backends/runcube-audio.so",
                           "lib/runcube/backends/runcube-video.so", "share/applications/runcube.desktop",
                           "share/icons/hicolor/48x48/apps/runcube.png", "share/icons/hicolor/128x128/apps/runcube.png",
                           "share/icons/hicolor/256x256/apps/runcube.png", "share/icons/hicolor/scalable/apps/runcube.svg",
                           "share/man/man6/runcube.6"}) {
    EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
  }
}

TEST_F(InstallTest, TheInstalledGameRunsHeadlessFromAnotherFolderWithoutData) {
  const fs::path here = root_ / "elsewhere";
  std::string out;
  // The cd takes place in the child shell, so the test process stays in its own working directory.
  const int rc = Shell("cd '" + here.string() + "' && '" + (Prefix() / "bin" / "runcube").string() +
                           "' --headless --frames 60 --prefs '" + (here / "prefs.json").string() + "' --log '" +
                           (here / "run.log").string() + "'",
                       &out);
  EXPECT_EQ(rc, 0) << out;
  const std::string log = ReadWholeFile(here / "run.log");
  // The logo scene's video opens the installed video module with the installed data.
  EXPECT_NE(log.find("loaded from " + (Prefix() / "lib" / "runcube" / "backends").string()), std::string::npos) << log;
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(here / "data"));
}

TEST_F(InstallTest, TheDesktopEntryValidatesAndItsExecLineStartsTheGame) {
  const fs::path entry = Prefix() / "share" / "applications" / "runcube.desktop";
  std::string out;
  EXPECT_EQ(Shell("desktop-file-validate '" + entry.string() + "'", &out), 0) << out;
  std::string exec;
  std::istringstream lines(ReadWholeFile(entry));
  // rfind at position 0 is a prefix test, so TryExec= does not match. The 5 characters dropped are
  // Exec= itself, and the last matching line wins.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
  // An empty value would make the shell take --version for the command. The value is used unquoted
  // below, so the shell splits it into program and arguments.
  ASSERT_FALSE(exec.empty());
  // As a desktop starts it, the program found on the PATH of the installed tree.
  EXPECT_EQ(Shell("cd / && PATH='" + (Prefix() / "bin").string() + ":/usr/bin:/bin' " + exec + " --version", &out), 0)
      << out;
  EXPECT_EQ(out.rfind("runcube ", 0), 0u) << out;
}

TEST_F(InstallTest, TheDebianPackageListsTheLibrariesTheModulesAndTheFonts) {
  const fs::path out = root_ / "package";
  std::string said;
  // cpack looks for its configuration in the working directory, hence the cd. -B puts the package
  // under root_, which TearDownTestSuite removes.
  ASSERT_EQ(Shell("cd '" + std::string(RUNCUBE_BINARY_DIR) + "' && '" + RUNCUBE_CPACK + "' -G DEB -B '" +
                      out.string() + "'",
                  &said),
            0)
      << said;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << said;
  std::string info;
  ASSERT_EQ(Shell("dpkg-deb --info '" + deb.string() + "'", &info), 0) << info;
  // Without a Depends: field find gives npos and substr throws out_of_range, which gtest reports
  // as a failure of this test.
  const std::string depends = info.substr(info.find("Depends:"));
  // Names are matched as substrings: libavcodec carries no version number and so accepts
  // libavcodec59 as well as libavcodec60, while libsdl2-2.0-0 must appear in full.
  for (const char* needed : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libepoxy0", "libavcodec", "libavformat",
                             "libswscale", "libbullet", "fonts-droid-fallback", "fonts-dejavu-core"}) {
    EXPECT_NE(depends.find(needed), std::string::npos) << needed << "\n" << info;
  }
  std::string contents;
  ASSERT_EQ(Shell("dpkg-deb --contents '" + deb.string() + "'", &contents), 0);
  // dpkg-deb lists paths relative to the package root, so they start with a dot and lie under usr.
  for (const char* file : {"./usr/bin/runcube", "./usr/share/runcube/Scenes/Logo.scene.json",
                           "./usr/lib/runcube/backends/runcube-display.so", "./usr/share/applications/runcube.desktop"})
    EXPECT_NE(contents.find(file), std::string::npos) << file;
}

}  // namespace
