// Sound files as the game measures them without decoding: whatever the bytes, the header reader
// either refuses them with a reason or gives a length that makes sense.
#include <cmath>
#include <span>

#include "fuzz_support.h"
#include "platform/audio/sound_header.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SoundHeader header;
  std::string error;
  if (ReadSoundHeader(std::span<const std::uint8_t>(data, size), header, error)) {
    FUZZ_REQUIRE(header.sampleRate > 0 && header.channels > 0 && header.frames >= 0);
    FUZZ_REQUIRE(std::isfinite(header.Seconds()) && header.Seconds() >= 0);
  } else {
    FUZZ_REQUIRE(!error.empty());
    ShowRefusal(error);
  }
  return 0;
}
