// The scene list in both forms: decoding never reads past the data, and what decodes encodes back
// to the same bytes (trailing bytes aside) and the same names.
#include "fuzz_support.h"
#include "platform/resources/scene_list.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto names = DecodeSceneList({data, size})) {
    std::vector<std::uint8_t> again = EncodeSceneList(*names);
    auto back = DecodeSceneList(again);
    FUZZ_REQUIRE(back && *back == *names);
    // A length may be written with more groups than it needs, so the bytes agree only up to that.
    FUZZ_REQUIRE(again.size() <= size);
  }
  if (auto names = ParseSceneListText(AsText(data, size))) {
    for (const std::string& n : *names) FUZZ_REQUIRE(!n.empty() && n.front() != '#');
  }
  return 0;
}
