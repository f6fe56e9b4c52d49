// A course played with a game pad alone by the real executable, headless: its proof run with every
// key turned into the pad's (J the south button, A the stick, D the d-pad, Enter, which dismisses
// the tutorial panel, the east button). Pulling the pad out mid-run holds the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The proof run of `scene` with its keys played on a pad; `pullOutAt` >= 0 pulls the pad out then.
std::string PadScript(const std::string& scene, long pullOutAt) {
  std::istringstream keys(Slurp(fs::path(RUNCUBE_SOURCE_DIR) / "data" / "Replays" / (scene + ".input")));
  std::string out = "0 pad_added\n";
  for (std::string line; std::getline(keys, line);) {
    std::istringstream words(line);
    long frame = 0;
    std::string event, key;
    if (line.empty() || line[0] == '#' || !(words >> frame >> event >> key)) continue;
    if (pullOutAt >= 0 && frame >= pullOutAt) break;
    const bool down = event == "key_down";
    const std::string at = std::to_string(frame) + " ";
    if (key == "j") out += at + (down ? "pad_button_down a\n" : "pad_button_up a\n");
    else if (key == "a") out += at + (down ? "pad_axis leftx -0.9\n" : "pad_axis leftx 0\n");
    else if (key == "d") out += at + (down ? "pad_button_down dpright\n" : "pad_button_up dpright\n");
    else if (key == "return") out += at + (down ? "pad_button_down b\n" : "pad_button_up b\n");
    else ADD_FAILURE() << "no pad stand-in for the key " << key;
  }
  if (pullOutAt >= 0) out += std::to_string(pullOutAt) + " pad_removed\n";
  return out;
}

struct Played {
  std::string log;
  nlohmann::json prefs;
};

Played Play(const std::string& scene, const std::string& script, long frames) {
  const fs::path dir = fs::temp_directory_path() / ("runcube-pad-run-" + scene + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "pad.input") << script;
  const std::string cmd = std::string(RUNCUBE_EXE) + " --headless --data " + RUNCUBE_SOURCE_DIR + "/data --scene " +
                          scene + " --frames " + std::to_string(frames) + " --prefs " + (dir / "prefs.json").string() +
                          " --input " + (dir / "pad.input").string() + " --log " + (dir / "run.log").string() +
                          " 2>/dev/null";
  Played p;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  p.log = Slurp(dir / "run.log");
  p.prefs = nlohmann::json::parse(Slurp(dir / "prefs.json"), nullptr, false);
  if (!p.prefs.is_object()) p.prefs = nlohmann::json::object();
  fs::remove_all(dir);
  return p;
}

TEST(PadRun, ACourseIsWonWithThePadAlone) {
  const Played p = Play("Normal1", PadScript("Normal1", -1), 6000);
  EXPECT_NE(p.log.find("Game Won"), std::string::npos) << p.log;
  EXPECT_EQ(p.prefs["int"].value("Normal1Percent", 0), 100);
  EXPECT_EQ(p.prefs["int"].value("TotalDeathNum", 0), 0);
}

TEST(PadRun, PullingThePadOutMidRunHoldsTheRun) {
  const Played p = Play("Normal1", PadScript("Normal1", 200), 6000);
  EXPECT_EQ(p.log.find("Game Won"), std::string::npos) << p.log;
  // Held, not lost: no death, no progress stored.
  EXPECT_EQ(p.prefs["int"].value("TotalDeathNum", 0), 0);
  EXPECT_FALSE(p.prefs["int"].contains("Normal1Percent"));
}

}  // namespace
