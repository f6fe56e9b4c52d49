/*
 * Gets the decoder factory from the video backend module; the caller owns the decoder, or gets
 * nullptr without a factory.
 */
#include "platform/video/video_source.h"

#include "platform/backends/entry_points.h"
#include "platform/core/backend_module.h"

std::unique_ptr<VideoSource> MakeVideoDecoder() {
  auto make = BackendModule::Function<BackendEntry::VideoDecoderFn>("video", BackendEntry::kVideoDecoder);
  return std::unique_ptr<VideoSource>(make ? make() : nullptr);
}
