#pragma once
// Frames and sound of a video file, as VideoPlayer reads them. The real decoder (FFmpeg) lives in
// the "video" backend module and is loaded when the first video is opened.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VideoSource {
 public:
  virtual ~VideoSource() = default;
  // Opens the file's first video stream; false with `error` set when it cannot.
  virtual bool Open(const std::string& file, std::string& error) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual double FrameRate() const = 0;
  // Seconds, from the container (or the stream when the container does not say).
  virtual double Duration() const = 0;
  virtual bool HasAudio() const = 0;
  // Decodes the next frame into `rgba` (Width × Height × 4 bytes) and its time in seconds;
  // false at the end of the stream.
  virtual bool NextFrame(std::vector<std::uint8_t>& rgba, double& seconds) = 0;
  // Back to the first frame.
  virtual void Rewind() = 0;
  // The sound track resampled to `rate` Hz, `channels` channels, signed 16-bit interleaved.
  virtual bool DecodeAudio(int rate, int channels, std::vector<std::int16_t>& pcm, std::string& error) const = 0;
};

// A new decoder from the video backend module; nullptr (logged) when the module cannot be loaded.
std::unique_ptr<VideoSource> MakeVideoDecoder();
