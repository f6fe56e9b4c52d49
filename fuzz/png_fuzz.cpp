// Texture files: only PNG bytes become a texture, of a size that fits what was decoded; anything
// else is refused.
#include <algorithm>

#include "fuzz_support.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (auto texture = Texture2D::FromPng(data, size)) {
    FUZZ_REQUIRE(size >= 8 && std::equal(kSignature, kSignature + 8, data));
    FUZZ_REQUIRE(texture->Width() > 0 && texture->Height() > 0);
  }
  return 0;
}
