/*
 * Keeps the playing state of a clip by the clock and mirrors it onto a mixer channel when a device
 * is open. Play records the start time, pauses are subtracted from the elapsed time, and the
 * clip's length decides when it is over. One-shots run beside it on their own channels with their
 * own end times. The service calls SyncWithDevice each frame to return finished channels and pass
 * on volume changes.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_service.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"

namespace {
// Sound runs at real speed whatever the time scale, so the source's clock is the sum of unscaled
// frame times: the fixed frame time in headless runs, so those stay repeatable.
double Clock() { return Time::RealtimeSinceStartup(); }
AudioService* OpenService() {
  AudioService* s = AudioService::Instance();
  return s && s->IsOpen() ? s : nullptr;
}
}  // namespace

void AudioSource::Describe(Fields& f) {
  f.Field("clip", clip);
  f.Field("volume", volume);
  f.Field("loop", loop);
  f.Field("playOnAwake", playOnAwake);
  f.Method("Play", &AudioSource::Play);
  f.Method("Stop", &AudioSource::Stop);
  f.Method("Pause", &AudioSource::Pause);
  f.Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::OnEnable() {
  if (AudioService* s = AudioService::Instance()) s->Register(this);
  // Stays set after the first enabling, so turning the source off and on again doesn't restart the
  // clip.
  if (!awoken_) {
    awoken_ = true;
    if (playOnAwake && clip) Play();
  }
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioService* s = AudioService::Instance()) s->Unregister(this);
}

void AudioSource::OnDestroy() {
  Stop();
  if (AudioService* s = AudioService::Instance()) s->Unregister(this);
}

void AudioSource::Play() {
  // Must come before channel_ is overwritten, or the old sound could no longer be stopped. It cuts
  // off running one-shots as well.
  StopChannels();
  playing_ = false;
  paused_ = false;
  pausedFor_ = 0;
  if (!clip) {
    Log::Warning("AudioSource: " + (gameObject ? gameObject->Path() : std::string("?")) + " has no clip to play");
    return;
  }
  if (!IsActiveAndEnabled() && gameObject && !gameObject->IsTemplate()) {
    Log::Warning("AudioSource: cannot play on the disabled source of " + gameObject->Path());
    return;
  }
  playing_ = true;
  // The clock starts even when no device is open or no channel is free, so IsPlaying and GetTime
  // still follow the clip.
  startClock_ = Clock();
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioService* s = OpenService()) channel_ = s->Play(clip->Chunk(), loop ? -1 : 0, volume, this);
  appliedVolume_ = volume;
}

void AudioSource::Stop() {
  StopChannels();
  playing_ = false;
  paused_ = false;
}

void AudioSource::StopChannels() {
  if (AudioService* s = OpenService()) {
    // The service checks ownership, so a channel of -1 or one passed on to another source is left
    // alone.
    s->Halt(channel_, this);
    for (const OneShot& o : oneShots_) s->Halt(o.channel, this);
  }
  channel_ = -1;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = Clock();
  // Only the clip's own channel is held; one-shots play on and their end times keep running.
  if (AudioService* s = OpenService()) s->Pause(channel_, this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  pausedFor_ += Clock() - pausedAt_;
  if (AudioService* s = OpenService()) s->Pause(channel_, this, false);
}

// Started at 10, paused at 12 and resumed at 15, the source has pausedFor_ 3, so at 16 it is 16 -
// 10 - 3 = 3 seconds in. While paused, the end is fixed at pausedAt_ and the result stands still.
double AudioSource::Elapsed() const {
  double end = paused_ ? pausedAt_ : Clock();
  return end - startClock_ - pausedFor_;
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || paused_ || !clip) return false;
  return loop || Elapsed() < clip->Length();
}

float AudioSource::GetTime() const {
  if (!playing_ || !clip || clip->Length() <= 0) return 0;
  double t = Elapsed();
  // A looping clip of 2.5 seconds reads 1.0 after 6 seconds.
  if (loop) return static_cast<float>(std::fmod(t, static_cast<double>(clip->Length())));
  return static_cast<float>(std::min(t, static_cast<double>(clip->Length())));
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  SyncWithDevice();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource: PlayOneShot without a clip");
    return;
  }
  AudioService* s = OpenService();
  if (!s) return;
  float scale = std::clamp(volumeScale, 0.0f, 1.0f);
  int channel = s->Play(oneShot->Chunk(), 0, scale * std::clamp(volume, 0.0f, 1.0f), this);
  if (channel >= 0) oneShots_.push_back({oneShot, channel, scale, Clock() + oneShot->Length()});
}

void AudioSource::SyncWithDevice() {
  AudioService* s = OpenService();
  if (!s) return;
  float v = std::clamp(volume, 0.0f, 1.0f);
  if (playing_ && !IsPlaying() && !paused_) {
    // The frame clock says the clip is over: take the channel back even if the device lags.
    s->Halt(channel_, this);
    channel_ = -1;
    playing_ = false;
  }
  if (v != appliedVolume_) {
    s->SetVolume(channel_, this, v);
    // Each one-shot keeps its own scale: 0.5 under a source volume of 0.8 gives 0.4.
    for (const OneShot& o : oneShots_) s->SetVolume(o.channel, this, v * o.scale);
    appliedVolume_ = v;
  }
  double now = Clock();
  std::erase_if(oneShots_, [&](const OneShot& o) {
    if (now < o.endClock) return false;
    s->Halt(o.channel, this);
    return true;
  });
}
