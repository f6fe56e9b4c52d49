#pragma once
// Shared by the fuzz targets: quiet logging, the input as text, and a hard stop that libFuzzer
// reports as a crash (with the input saved) when a property of the loader does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/log/log.h"

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Loaders log every refusal; thousands a second would drown libFuzzer's own output.
// RUNCUBE_FUZZ_LOG=1 keeps the log, to see why one input was refused.
inline void QuietLog() {
  if (!std::getenv("RUNCUBE_FUZZ_LOG")) Log::SetStderr(false);
}
// With RUNCUBE_FUZZ_LOG=1, also shows a refusal that a loader returns instead of logging.
inline void ShowRefusal(const std::string& error) {
  if (std::getenv("RUNCUBE_FUZZ_LOG")) Log::Info("refused: " + error);
}

#define FUZZ_REQUIRE(cond)                                                      \
  do {                                                                          \
    if (!(cond)) {                                                              \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                             \
    }                                                                           \
  } while (0)
