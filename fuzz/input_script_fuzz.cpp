// Input scripts: every event that parses formats to a line that parses back to the same event.
#include <cmath>

#include "fuzz_support.h"
#include "platform/input/input_timeline.h"

namespace {
// Feeds the input to the timeline parser, then turns each event and each frame time it kept into a
// one-line script and parses that alone. The entry must come back under the same frame number with
// the same content. NaN counts as equal to NaN in events, since a plain == would fail a faithful
// round trip.
bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.type == b.type && a.key == b.key && a.index == b.index && SameFloat(a.x, b.x) && SameFloat(a.y, b.y) &&
         SameFloat(a.z, b.z) && SameFloat(a.w, b.w) && a.hasPosition == b.hasPosition && a.text == b.text;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputTimeline timeline;
  std::vector<std::string> errors;
  // The result is not looked at: whatever landed in the timeline is checked, whether or not the
  // parse succeeded.
  ParseInputTimeline(AsText(data, size), "fuzz", timeline, errors);
  for (const auto& [frame, events] : timeline.events) {
    for (const InputEvent& e : events) {
      const std::string line = std::to_string(frame) + " " + FormatInputEvent(e) + "\n";
      InputTimeline again;
      std::vector<std::string> againErrors;
      FUZZ_REQUIRE(ParseInputTimeline(line, "again", again, againErrors));
      FUZZ_REQUIRE(again.events.size() == 1 && again.events.begin()->first == frame);
      FUZZ_REQUIRE(again.events.begin()->second.size() == 1);
      FUZZ_REQUIRE(SameEvent(again.events.begin()->second.front(), e));
    }
  }
  for (const auto& [frame, dt] : timeline.frameTimes) {
    InputTimeline again;
    std::vector<std::string> againErrors;
    FUZZ_REQUIRE(ParseInputTimeline(std::to_string(frame) + " dt " + FormatInputNumber(dt) + "\n", "again", again,
                                    againErrors));
    // Compared with plain ==, so the text form must carry the exact value; at() throws if the
    // frame is absent.
    FUZZ_REQUIRE(again.frameTimes.at(frame) == dt);
  }
  return 0;
}
