/*
 * Turns the command line into RunOptions in one pass from left to right, checking each value as it
 * is read. Options store their results as they are met, so when one is repeated the last wins, and
 * after an error the earlier ones are already in `out`. Rules that involve several options are
 * checked after the loop.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifndef RUNCUBE_VERSION
// Used only when the build does not define the version itself.
#define RUNCUBE_VERSION "0.0.0"
#endif

namespace {
// Written by hand, apart from the parser: a new option, default or accepted value has to be
// changed here as well as in ParseOptions.
const char* kHelp =
    "Usage: runcube [options]\n"
    "Plays Runcube. Without options it opens a window and starts at scene index 0.\n"
    "\n"
    "  --data DIR          resource root (default: data beside the executable, else\n"
    "                      ../share/runcube from it, else ./data)\n"
    "  --prefs FILE        preference file (default: $XDG_DATA_HOME/runcube/prefs.json)\n"
    "  --scene NAME|INDEX  scene to start with\n"
    "  --window WxH        window size (default 1280x720)\n"
    "  --fullscreen        start in fullscreen (default: as chosen in the settings)\n"
    "  --windowed          start in a window\n"
    "  --vsync on|off      wait for the display's refresh (default: as chosen in the settings)\n"
    "  --quality LEVEL     low|high: drawing quality (default: low on software renderers, else high)\n"
    "  --headless          no window, no sound device; runs at a fixed frame time as fast as it can\n"
    "  --frames N          stop after N frames\n"
    "  --fixed-dt SECONDS  fixed frame time (headless default 1/60)\n"
    "  --input FILE        play a scripted input timeline\n"
    "  --record FILE       record the session's input as a timeline\n"
    "  --watch FILE        watch a recorded or proof run in a window: pause, step, speed, orbit\n"
    "  --speed X           the first speed of --watch: 0.25, 0.5, 1, 2, 4, 8 or 16\n"
    "  --seed N            seed every random generator\n"
    "  --platform NAME     linux|windows|osx|windows-editor|osx-editor|android|ios\n"
    "  --gyro              the device has a gyroscope\n"
    "  --network KIND      none|carrier|lan\n"
    "  --screenshot FILE   save a PNG of the last frame\n"
    "  --log FILE          also write the log to FILE\n"
    "  --help, --version\n";

// Accepts only a string that is a number from end to end: "12x" stops at the x, so r.ptr falls
// short of the end and the result is false. Empty text, a leading space or plus sign, and numbers
// too large for long fail too.
bool ParseLong(std::string_view s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

ParseResult ParseOptions(int argc, char** argv, RunOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument as the value of option `a` and moves `i` past it, so the loop does
    // not read it as an option. It is taken whatever it looks like: "--data --headless" sets the
    // directory to "--headless". The view points into argv, so nothing is copied here.
    auto value = [&](std::string_view& v) -> bool {
      if (i + 1 >= argc) {
        error = "option " + std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    // Acts at once, so anything after --help is not even checked, while a bad option before it has
    // already returned an error.
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      return ParseResult::Exit;
    } else if (a == "--version") {
      std::printf("runcube %s\n", RUNCUBE_VERSION);
      return ParseResult::Exit;
    } else if (a == "--data") {
      if (!value(v)) return ParseResult::Error;
      out.dataDir = v;
    } else if (a == "--prefs") {
      if (!value(v)) return ParseResult::Error;
      out.prefsFile = v;
    } else if (a == "--scene") {
      if (!value(v)) return ParseResult::Error;
      // An empty name is refused because an empty `scene` already means that none was given.
      if (v.empty()) {
        error = "--scene needs a scene name or index";
        return ParseResult::Error;
      }
      out.scene = v;
    } else if (a == "--window") {
      if (!value(v)) return ParseResult::Error;
      auto x = v.find('x');
      long w = 0, h = 0;
      // "1280x720" splits at the first x into 1280 and 720; "1280x720x2" fails because "720x2" is
      // not a whole number. Each side must lie between 64 and 16384, checked while still long, so
      // the casts to int below lose nothing.
      if (x == std::string_view::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384) {
        error = "--window wants WIDTHxHEIGHT, e.g. 1280x720 (got '" + std::string(v) + "')";
        return ParseResult::Error;
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (a == "--fullscreen" || a == "--windowed") {
      out.fullscreen = a == "--fullscreen";
    } else if (a == "--vsync") {
      if (!value(v)) return ParseResult::Error;
      if (v != "on" && v != "off") {
        error = "--vsync wants on or off (got '" + std::string(v) + "')";
        return ParseResult::Error;
      }
      out.vsync = v == "on";
    } else if (a == "--quality") {
      if (!value(v)) return ParseResult::Error;
      if (v != "low" && v != "high") {
        error = "--quality wants low or high (got '" + std::string(v) + "')";
        return ParseResult::Error;
      }
      out.quality = v;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames") {
      if (!value(v)) return ParseResult::Error;
      long n = 0;
      // Zero is allowed; without the option, `frames` stays unset, which is a different state from
      // 0.
      if (!ParseLong(v, n) || n < 0) {
        error = "--frames wants a whole number of frames (got '" + std::string(v) + "')";
        return ParseResult::Error;
      }
      out.frames = n;
    } else if (a == "--fixed-dt") {
      if (!value(v)) return ParseResult::Error;
      char* end = nullptr;
      std::string s(v);
      float dt = std::strtof(s.c_str(), &end);
      // The whole text must be one number: "1/60" stops at the slash and is refused, while
      // "0.0167" passes. The finite test catches "nan", which would slip through both comparisons;
      // 0 is refused and 1 is accepted.
      if (s.empty() || *end != '\0' || !std::isfinite(dt) || dt <= 0 || dt > 1) {
        error = "--fixed-dt wants seconds between 0 and 1 (got '" + s + "')";
        return ParseResult::Error;
      }
      out.fixedDt = dt;
    } else if (a == "--input") {
      if (!value(v)) return ParseResult::Error;
      out.inputFile = v;
    } else if (a == "--record") {
      if (!value(v)) return ParseResult::Error;
      out.recordFile = v;
    } else if (a == "--watch") {
      if (!value(v)) return ParseResult::Error;
      out.watchFile = v;
    } else if (a == "--speed") {
      if (!value(v)) return ParseResult::Error;
      static const char* kSpeeds[] = {"0.25", "0.5", "1", "2", "4", "8", "16"};
      bool ok = false;
      // Compared as text, not as numbers, so "1.0" is refused although "1" is accepted. The
      // conversion below therefore needs no check of its own.
      for (const char* n : kSpeeds) ok = ok || v == n;
      if (!ok) {
        error = "--speed wants 0.25, 0.5, 1, 2, 4, 8 or 16 (got '" + std::string(v) + "')";
        return ParseResult::Error;
      }
      out.watchSpeed = std::strtof(std::string(v).c_str(), nullptr);
    } else if (a == "--seed") {
      if (!value(v)) return ParseResult::Error;
      std::uint64_t n = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      // from_chars takes no minus sign for an unsigned type, so "-1" is refused rather than
      // wrapped to a huge seed; values beyond 64 bits are refused as out of range.
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        error = "--seed wants a non-negative whole number (got '" + std::string(v) + "')";
        return ParseResult::Error;
      }
      out.seed = n;
    } else if (a == "--platform") {
      if (!value(v)) return ParseResult::Error;
      static const char* kNames[] = {"linux", "windows", "osx", "windows-editor", "osx-editor", "android", "ios"};
      bool ok = false;
      for (const char* n : kNames) ok = ok || v == n;
      if (!ok) {
        error = "--platform wants linux, windows, osx, windows-editor, osx-editor, android or ios (got '" +
                std::string(v) + "')";
        return ParseResult::Error;
      }
      out.platform = v;
    } else if (a == "--gyro") {
      out.gyro = true;
    } else if (a == "--network") {
      if (!value(v)) return ParseResult::Error;
      if (v != "none" && v != "carrier" && v != "lan") {
        error = "--network wants none, carrier or lan (got '" + std::string(v) + "')";
        return ParseResult::Error;
      }
      out.network = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return ParseResult::Error;
      out.screenshot = v;
    } else if (a == "--log") {
      if (!value(v)) return ParseResult::Error;
      out.logFile = v;
    } else {
      error = "unknown option '" + std::string(a) + "'";
      return ParseResult::Error;
    }
  }
  // Checked after the loop so that the order of the options does not matter: "--headless --watch
  // f" and "--watch f --headless" are both refused.
  if (!out.watchFile.empty() && (out.headless || !out.inputFile.empty() || !out.recordFile.empty())) {
    error = "--watch plays its own file in a window: it does not go with --headless, --input or --record";
    return ParseResult::Error;
  }
  return ParseResult::Ok;
}
