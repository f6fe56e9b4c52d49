// runcube: plays the game in a window, or headless at a fixed frame time for tests and replays.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  RunOptions options;
  std::string error;
  switch (ParseOptions(argc, argv, options, error)) {
    case ParseResult::Ok: break;
    case ParseResult::Exit: return 0;
    case ParseResult::Error:
      std::fprintf(stderr, "runcube: %s\nTry 'runcube --help'.\n", error.c_str());
      return 2;
  }
  return Run(options);
}
