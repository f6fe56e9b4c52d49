#pragma once
// Reads a video file with FFmpeg: frames one after another as RGBA with their times, and the
// whole sound track as interleaved 16-bit samples in a requested rate and channel count.
// FFmpeg sees only the one file it is given, through our own reader: it may take it for WebM,
// Matroska, Ogg or WAV and nothing else, and every further file it asks for (playlists, concat
// lists, references) is refused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the file's first video stream; false with `error` set when it cannot (not a format we
  // play, no video, damaged or cut short).
  bool Open(const std::string& file, std::string& error);
  bool IsOpen() const { return video_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  double FrameRate() const { return frameRate_; }
  // Seconds, from the container (or the stream when the container does not say).
  double Duration() const { return duration_; }
  bool HasAudio() const { return audioStream_ >= 0; }

  // Decodes the next frame into `rgba` (Width × Height × 4 bytes) and its time in seconds;
  // false at the end of the stream.
  bool NextFrame(std::vector<std::uint8_t>& rgba, double& seconds);
  // Back to the first frame.
  void Rewind();
  // The sound track resampled to `rate` Hz, `channels` channels, signed 16-bit interleaved.
  bool DecodeAudio(int rate, int channels, std::vector<std::int16_t>& pcm, std::string& error) const;

 private:
  struct Input;
  bool ReceiveFrame(std::vector<std::uint8_t>& rgba, double& seconds);
  // Reads every packet once: false when the file is damaged or ends before its stated duration.
  bool CheckComplete(std::string& error);
  std::string file_;
  std::unique_ptr<Input> input_;
  AVFormatContext* fmt_ = nullptr;  // input_'s
  AVCodecContext* video_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  int videoStream_ = -1;
  int audioStream_ = -1;
  int width_ = 0, height_ = 0;
  double frameRate_ = 0;
  double duration_ = 0;
  double timeBase_ = 0;
  std::int64_t startPts_ = 0;
  bool draining_ = false;
};
