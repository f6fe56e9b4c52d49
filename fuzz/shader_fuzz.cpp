// Shader files: any text parses to a shader with both stages or is refused with a message.
#include "fuzz_support.h"
#include "platform/render/shader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto shader = Shader::Parse("Fuzz", AsText(data, size), error);
  if (shader) {
    FUZZ_REQUIRE(shader->IsSupported());
    for (const char* name : {"_Color", "_MainTex", ""}) (void)shader->FindProperty(name);
  } else {
    FUZZ_REQUIRE(!error.empty());
  }
  return 0;
}
