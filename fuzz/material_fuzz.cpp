// Material files: any text gives a material or a refusal, never an exception or a crash; shaders
// and textures it names come from the game's data.
#include "fuzz_support.h"
#include "platform/render/material.h"
#include "platform/resources/resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  Resources::SetRoot(RUNCUBE_SOURCE_DIR "/data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto m = Material::Parse(AsText(data, size), "Materials/Fuzz", "Materials/Fuzz.material.json")) {
    FUZZ_REQUIRE(m->Shader() != nullptr);
    (void)m->MainColor();
  }
  return 0;
}
