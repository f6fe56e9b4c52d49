// The "video" backend module: FFmpeg, for video frames with their sound.
#include <type_traits>

#include "platform/backends/entry_points.h"
#include "platform/video/video_decoder.h"
#include "platform/video/video_source.h"

namespace {
// VideoDecoder behind the engine's interface.
class FfmpegVideoSource final : public VideoSource {
 public:
  // Every override hands straight to the same-named method of decoder_, so results and error text
  // come back unchanged.
  bool Open(const std::string& file, std::string& error) override { return decoder_.Open(file, error); }
  int Width() const override { return decoder_.Width(); }
  int Height() const override { return decoder_.Height(); }
  double FrameRate() const override { return decoder_.FrameRate(); }
  double Duration() const override { return decoder_.Duration(); }
  bool HasAudio() const override { return decoder_.HasAudio(); }
  bool NextFrame(std::vector<std::uint8_t>& rgba, double& seconds) override { return decoder_.NextFrame(rgba, seconds); }
  void Rewind() override { decoder_.Rewind(); }
  // The method is const and decoder_ is a direct member, so VideoDecoder::DecodeAudio must be
  // const as well.
  bool DecodeAudio(int rate, int channels, std::vector<std::int16_t>& pcm, std::string& error) const override {
    return decoder_.DecodeAudio(rate, channels, pcm, error);
  }

 private:
  // Held by value, so each source has its own decoder, destroyed along with it.
  VideoDecoder decoder_;
};
}  // namespace

extern "C" {
VideoSource* runcube_video_decoder() { return new FfmpegVideoSource(); }
}

// This checks the signature alone; the function's name must still equal the string in
// kVideoDecoder, which the compiler cannot compare.
static_assert(std::is_same_v<decltype(&runcube_video_decoder), BackendEntry::VideoDecoderFn>);
