// Video files: whatever the bytes, the decoder refuses them with a reason or opens a stream whose
// frames fill exactly the buffer it sizes. FFmpeg reads only this one file.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/video/video_decoder.h"

namespace {
std::filesystem::path g_file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  std::string tmpl = (std::filesystem::temp_directory_path() / "runcube-fuzz-video-XXXXXX").string();
  g_file = std::filesystem::path(mkdtemp(tmpl.data())) / "input.webm";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(g_file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(g_file.string(), error)) {
    FUZZ_REQUIRE(!error.empty());
    ShowRefusal(error);
    return 0;
  }
  FUZZ_REQUIRE(decoder.Width() > 0 && decoder.Height() > 0);
  std::vector<std::uint8_t> rgba;
  double seconds = 0;
  for (int i = 0; i < 8 && decoder.NextFrame(rgba, seconds); ++i) {
    FUZZ_REQUIRE(rgba.size() == static_cast<std::size_t>(decoder.Width()) * decoder.Height() * 4);
  }
  return 0;
}
