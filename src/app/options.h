#pragma once
// Command-line options of the runcube executable.
#include <cstdint>
#include <optional>
#include <string>

struct RunOptions {
  std::string dataDir;      // empty: data/ beside the executable, ../share/runcube, or ./data
  std::string prefsFile;    // empty: the user's data directory
  std::string scene;        // name or index; empty: scene index 0
  int width = 1280, height = 720;
  // Set by --fullscreen or --windowed; unset: the stored choice.
  std::optional<bool> fullscreen;
  // --vsync on|off; unset: the stored choice (no vsync with --fixed-dt).
  std::optional<bool> vsync;
  bool headless = false;
  std::optional<long> frames;
  std::optional<float> fixedDt;
  std::string inputFile, recordFile;
  // --watch FILE: play the script in a window with the viewer's controls; --speed: its first speed.
  std::string watchFile;
  float watchSpeed = 1;
  std::optional<std::uint64_t> seed;
  std::string platform;  // linux, windows, osx, windows-editor, osx-editor, android, ios
  bool gyro = false;
  std::string network;   // none, carrier, lan
  std::string screenshot;
  std::string logFile;
  std::string quality;  // low, high; empty: as stored, else as the renderer suits
};

enum class ParseResult { Ok, Exit, Error };

// Fills `out` from argv. Exit: --help or --version was printed. Error: `error` says why.
ParseResult ParseOptions(int argc, char** argv, RunOptions& out, std::string& error);
