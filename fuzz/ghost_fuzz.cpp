// Ghost files: any bytes either decode or are refused with a reason; what decodes writes back to
// bytes that decode to the same and write the same again.
#include "fuzz_support.h"
#include "ghosts/ghost_track.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GhostTrack track;
  std::string problem;
  if (!DecodeGhost(AsText(data, size), track, &problem)) {
    FUZZ_REQUIRE(!problem.empty());
    ShowRefusal(problem);
    return 0;
  }
  FUZZ_REQUIRE(track.poses.size() <= kMaxGhostPoses);
  const std::string once = EncodeGhost(track);
  GhostTrack again;
  FUZZ_REQUIRE(DecodeGhost(once, again, &problem));
  FUZZ_REQUIRE(again.scene == track.scene && again.poses.size() == track.poses.size());
  FUZZ_REQUIRE(EncodeGhost(again) == once);
  return 0;
}
