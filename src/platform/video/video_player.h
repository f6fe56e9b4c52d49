#pragma once
// Plays a video file (resource path "Video/Logo": .webm or .ogv) paced by game time: the
// current frame is kept as RGBA pixels for the renderer or a widget to upload (onFrame is called
// with each new frame), and the sound track plays on a mixer channel at its direct volume when a
// sound device is open. Without one it still decodes and finishes at the video's duration.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class DeviceSound;
class Texture2D;
class VideoSource;

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  std::string url;  // resource path of the video
  bool playOnAwake = true;  // start when first enabled
  bool isLooping = false;
  // Shows the frames: a component that takes a texture (a RawImage widget stretched over the
  // screen, a MeshRenderer's main texture). Empty: frames are only kept in FramePixels().
  Ref<Component> targetGraphic;

  // Called with every new frame (pixels stay valid until the next frame).
  std::function<void(const std::uint8_t* rgba, int width, int height)> onFrame;
  // Called each time the video reaches its end (also when it then loops).
  std::vector<std::function<void(VideoPlayer&)>> loopPointReached;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts from the beginning (or resumes nothing: a video always restarts). Logs and stays
  // stopped when the file is missing or unreadable.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Reached its end and stopped (not looping).
  bool IsFinished() const { return finished_; }

  // Volume 0..1 of a sound track; only track 0 exists in our videos.
  void SetDirectAudioVolume(int track, float volume);
  float GetDirectAudioVolume(int track) const;

  // The frame now shown (empty before the first), its size, and how many frames have been shown.
  const std::vector<std::uint8_t>& FramePixels() const { return pixels_; }
  int Width() const;
  int Height() const;
  std::int64_t FrameCounter() const { return frameCounter_; }
  // The texture the frames are written to (made with the first frame), or nullptr.
  const std::shared_ptr<Texture2D>& FrameTexture() const { return texture_; }
  // Seconds into the video, and its length (0 until opened).
  double PlaybackTime() const { return time_; }
  double Length() const;

 private:
  bool EnsureOpen();
  void StartSound();
  void StopSound();
  void Present();

  std::unique_ptr<VideoSource> decoder_;
  std::string openedUrl_;
  bool failed_ = false;
  bool awoken_ = false;
  bool playing_ = false;
  bool finished_ = false;
  double time_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> next_;  // decoded ahead, shown once its time comes
  double nextTime_ = 0;
  bool hasNext_ = false;
  std::int64_t frameCounter_ = 0;
  std::shared_ptr<Texture2D> texture_;
  Component* shownOn_ = nullptr;  // the target the texture was last handed to
  float volume_ = 1;
  std::vector<std::int16_t> pcm_;
  std::unique_ptr<DeviceSound> chunk_;
  int soundDevice_ = 0;  // device generation pcm_ was made for
  int channel_ = -1;
};
