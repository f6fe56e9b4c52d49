// A phone played by the real executable, headless, from a fresh preference file: Normal4 steered
// by nobody dies at its first obstacles until, at the sixth load, the advert is offered in place of
// the start panel; the video is watched and the player plays on.
#include <gtest/gtest.h>
#include <unistd.h>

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

// How often `what` stands in `text` between `from` and `to`.
int Count(const std::string& text, const std::string& what, std::size_t from = 0, std::size_t to = std::string::npos) {
  int n = 0;
  for (std::size_t at = text.find(what, from); at != std::string::npos && at < to; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PhoneAdvertRun, FiveDeathsBringTheAdvertWhichIsWatchedAndThePlayerPlaysOn) {
  auto dir = std::filesystem::temp_directory_path() / ("runcube-phone-advert-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A tap a second where the advert panel's button and the finished panel's way back overlap: in a
  // run it starts the cube, on the advert panel it plays the video, on the finished panel it goes
  // back; on the house advert itself it lands on nothing.
  {
    std::ofstream taps(dir / "taps.input");
    taps << "# a tap a second at (640, 297) of a 1280 x 720 phone screen\n";
    for (int frame = 0; frame < 2000; frame += 60) taps << frame << " touch_begin 0 640 297\n" << frame + 1 << " touch_end 0\n";
  }
  const std::string cmd = std::string(RUNCUBE_EXE) + " --headless --platform android --gyro --data " + RUNCUBE_SOURCE_DIR +
                          "/data --scene Normal4 --frames 2000 --prefs " + (dir / "prefs.json").string() + " --input " +
                          (dir / "taps.input").string() + " --log " + (dir / "run.log").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string log = Slurp(dir / "run.log");

  const std::size_t offered = log.find("acc death number:5");
  ASSERT_NE(offered, std::string::npos) << log;
  EXPECT_EQ(Count(log, "[info] WhiteFadeIn!", 0, offered), 5) << "offered at the first load after the fifth death";
  const std::size_t on = log.find("Adverts: the house advert \"rewardedVideo\" is on", offered);
  ASSERT_NE(on, std::string::npos) << log;
  const std::size_t watched = log.find("Adverts: the house advert \"rewardedVideo\" ended: Finished", on);
  ASSERT_NE(watched, std::string::npos) << log;
  EXPECT_GE(Count(log, "[info] WhiteFadeIn!", watched), 1) << "played on, and died again";
  EXPECT_NE(log.find("acc death number:1", watched), std::string::npos) << "the count started again";
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

  const nlohmann::json prefs = nlohmann::json::parse(Slurp(dir / "prefs.json"));
  EXPECT_EQ(prefs["int"].value("TargetAdvDeathNum", 0), 5);
  const int sinceAdvert = prefs["int"].value("AdvDeathNum", -1);
  EXPECT_GE(sinceAdvert, 1);
  EXPECT_LT(sinceAdvert, 5);
  EXPECT_EQ(prefs["int"].value("TotalDeathNum", 0), 5 + sinceAdvert);
  std::filesystem::remove_all(dir);
}
}  // namespace
