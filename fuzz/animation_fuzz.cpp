// Animation clips: any text gives a clip or a refusal; a clip has a finite, non-negative length,
// events in time order and curves with keys.
#include <cmath>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/animation/animation_clip.h"
#include "platform/core/json_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc;
  std::string error;
  if (!ParseJsonText(AsText(data, size), doc, error)) return 0;
  auto clip = AnimationClip::FromJson(doc, "Animations/Fuzz");
  if (!clip) return 0;
  FUZZ_REQUIRE(std::isfinite(clip->length) && clip->length >= 0);
  for (std::size_t i = 1; i < clip->events.size(); ++i) FUZZ_REQUIRE(clip->events[i - 1].time <= clip->events[i].time);
  for (const ClipCurve& c : clip->curves) {
    FUZZ_REQUIRE(!c.curve.keys.empty());
    for (float t : {0.0f, clip->length * 0.5f, clip->length}) (void)c.curve.Evaluate(t);
  }
  return 0;
}
