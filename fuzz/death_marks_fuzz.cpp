// Death-marks files: any bytes either decode or are refused with a reason; what decodes holds at
// most fifty marks and writes back to bytes that decode to the same.
#include "fuzz_support.h"
#include "ghosts/death_marks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DeathMarks marks;
  std::string problem;
  if (!DecodeDeathMarks(AsText(data, size), marks, &problem)) {
    FUZZ_REQUIRE(!problem.empty());
    ShowRefusal(problem);
    return 0;
  }
  FUZZ_REQUIRE(marks.places.size() <= kMaxDeathMarks);
  const std::string once = EncodeDeathMarks(marks);
  DeathMarks again;
  FUZZ_REQUIRE(DecodeDeathMarks(once, again, &problem));
  FUZZ_REQUIRE(again.scene == marks.scene && again.places.size() == marks.places.size());
  FUZZ_REQUIRE(EncodeDeathMarks(again) == once);
  return 0;
}
