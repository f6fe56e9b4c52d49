#pragma once
// Plays an AudioClip. Playing state is kept by the engine's unscaled frame clock against the
// clip's length, so it reads the same with a real device, SDL's dummy driver or no device at all
// (and a headless run stays repeatable); a device, when open, plays the sound on a mixer channel.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1; writes apply to the playing sound by the end of the frame
  bool loop = false;
  bool playOnAwake = true;  // play the clip when the source is first enabled

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Plays the clip from the start (a sound already playing is cut off).
  void Play();
  void Stop();
  // Holds the sound where it is; UnPause resumes it.
  void Pause();
  void UnPause();
  // The clip is playing (paused counts as not playing), by the frame clock.
  bool IsPlaying() const;
  // Plays a clip once beside the source's own sound, at volume × the source's volume.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // Seconds into the clip (0 when stopped).
  float GetTime() const;
  // Sets the volume (clamped to 0..1) and applies it to the playing sound at once.
  void SetVolume(float v);

  // The mixer channel of the clip's sound, -1 when none (no device, or it ended).
  int Channel() const { return channel_; }

 private:
  friend class AudioService;
  void SyncWithDevice();
  double Elapsed() const;
  void StopChannels();

  bool playing_ = false;
  bool paused_ = false;
  bool awoken_ = false;
  double startClock_ = 0;  // frame clock at Play
  double pausedAt_ = 0;    // frame clock when paused
  double pausedFor_ = 0;   // total paused seconds since Play
  int channel_ = -1;
  float appliedVolume_ = -1;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;  // the mixer must not lose the sound while it plays
    int channel;
    float scale;
    double endClock;
  };
  std::vector<OneShot> oneShots_;
};
