/*
 * Plays a video file on a scene object, showing frames by the game's clock and starting the sound
 * beside them. Play opens the file if needed and reads one frame ahead; each OnUpdate then
 * advances `time_`, and Present shows the newest frame due. At the end the video loops or stops,
 * and the listeners are told. Sound is optional: without an open audio service or a sound track
 * the picture still plays.
 */
#include "platform/video/video_player.h"

#include "platform/render/texture.h"
#include "platform/render/texture_target.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_service.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/video/video_source.h"

namespace {
// Gives the audio service only while it is open, so callers need a single null check.
AudioService* OpenService() {
  AudioService* s = AudioService::Instance();
  return s && s->IsOpen() ? s : nullptr;
}
}  // namespace

VideoPlayer::VideoPlayer() = default;

// The sound must stop before the members go, because the playing chunk reads from `pcm_`.
VideoPlayer::~VideoPlayer() { StopSound(); }

void VideoPlayer::Describe(Fields& f) {
  f.Field("url", url);
  f.Field("playOnAwake", playOnAwake);
  f.Field("isLooping", isLooping);
  f.Field("targetGraphic", targetGraphic);
  f.Method("Play", &VideoPlayer::Play);
  f.Method("Stop", &VideoPlayer::Stop);
}

// Only the first enabling can start playback by itself; after a disable, the video stays stopped
// until Play is called.
void VideoPlayer::OnEnable() {
  if (awoken_) return;
  awoken_ = true;
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }
void VideoPlayer::OnDestroy() { Stop(); }

int VideoPlayer::Width() const { return decoder_ ? decoder_->Width() : 0; }
int VideoPlayer::Height() const { return decoder_ ? decoder_->Height() : 0; }
double VideoPlayer::Length() const { return decoder_ ? decoder_->Duration() : 0; }

// Remembers the outcome for each `url`: an open file is reused, and one that failed is not tried
// or logged again until `url` changes.
bool VideoPlayer::EnsureOpen() {
  if (decoder_ && openedUrl_ == url) return true;
  if (failed_ && openedUrl_ == url) return false;
  decoder_.reset();
  openedUrl_ = url;
  // Assumes failure until the end, so each early return below leaves the url marked as failed.
  failed_ = true;
  auto file = Resources::Resolve(url, {".webm", ".ogv"});
  if (!file) {
    Log::Error("VideoPlayer on " + gameObject->Path() + ": no video file for '" + url + "'");
    return false;
  }
  std::unique_ptr<VideoSource> dec = MakeVideoDecoder();
  if (!dec) {
    Log::Error("VideoPlayer: cannot play '" + url + "': no video decoder");
    return false;
  }
  std::string error;
  if (!dec->Open(file->string(), error)) {
    Log::Error("VideoPlayer: cannot play '" + url + "' (" + file->string() + "): " + error);
    return false;
  }
  decoder_ = std::move(dec);
  failed_ = false;
  // The chunk points into `pcm_`, so it goes before the samples do. StartSound decodes the new
  // file's track when it finds no chunk.
  chunk_.reset();
  pcm_.clear();
  return true;
}

// Starts from the beginning, even when already playing. The first frame due at time 0 is shown at
// once, without waiting for OnUpdate.
void VideoPlayer::Play() {
  Stop();
  finished_ = false;
  if (!EnsureOpen()) return;
  decoder_->Rewind();
  hasNext_ = decoder_->NextFrame(next_, nextTime_);
  time_ = 0;
  playing_ = true;
  Present();
  StartSound();
}

// Keeps the decoder, the decoded sound and the last picture, so a later Play of the same url need
// not open the file again.
void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
  StopSound();
}

// `next_` holds a frame decoded ahead, with its time in `nextTime_`. With `time_` at 0.10 and
// frames at 0.04, 0.08 and 0.12, the first is skipped, the second shown and the third kept for
// later.
void VideoPlayer::Present() {
  bool shown = false;
  while (hasNext_ && nextTime_ <= time_) {
    // Only the last frame due is shown; late frames in between are skipped.
    pixels_.swap(next_);
    shown = true;
    hasNext_ = decoder_->NextFrame(next_, nextTime_);
  }
  if (!shown) return;
  ++frameCounter_;
  if (onFrame) onFrame(pixels_.data(), Width(), Height());
  if (Component* target = targetGraphic.Get()) {
    // A change of size needs a new texture, and clearing `shownOn_` makes the target receive it
    // below.
    if (!texture_ || texture_->Width() != Width() || texture_->Height() != Height()) {
      texture_ = std::make_shared<Texture2D>(Width(), Height());
      shownOn_ = nullptr;
    }
    texture_->SetPixels(pixels_.data(), true);
    if (shownOn_ != target) {
      if (auto* t = dynamic_cast<TextureTarget*>(target)) t->ShowTexture(texture_);
      else Log::Warning("VideoPlayer: " + target->DebugName() + " cannot show a texture");
      // Set even when the target cannot show a texture, so the warning is not repeated for every
      // frame.
      shownOn_ = target;
    }
  }
}

void VideoPlayer::OnUpdate() {
  if (!playing_ || !decoder_) return;
  time_ += Time::DeltaTime();
  Present();
  double length = decoder_->Duration();
  // With a known length the clock decides the end, so the last picture stays up until then.
  // Otherwise playback ends when no frame is left.
  bool ended = length > 0 ? time_ >= length : !hasNext_;
  if (!ended) return;
  if (isLooping) {
    // Keeps the time past the end so that loops do not drift: a length of 10 s reached at 10.02
    // starts the next round at 0.02.
    double carry = length > 0 ? time_ - length : 0;
    StopSound();
    decoder_->Rewind();
    hasNext_ = decoder_->NextFrame(next_, nextTime_);
    time_ = carry;
    Present();
    StartSound();
  } else {
    playing_ = false;
    finished_ = true;
    StopSound();
  }
  // Listeners run for loops and for the final end, after the state is settled. One may destroy
  // this player, so the reference is checked before each call.
  Ref<VideoPlayer> self(this);
  auto callbacks = loopPointReached;  // a callback may add or remove others
  for (auto& cb : callbacks) {
    if (!self) break;
    if (cb) cb(*this);
  }
}

// Decodes the track on first use and keeps it for replays and loops. A new audio device may have
// another rate or channel count, so a changed generation drops the chunk and decodes again.
void VideoPlayer::StartSound() {
  AudioService* s = OpenService();
  if (!s || !decoder_ || !decoder_->HasAudio()) return;
  if (!chunk_ || soundDevice_ != AudioService::DeviceGeneration()) {
    chunk_.reset();
    std::string error;
    if (!decoder_->DecodeAudio(s->Frequency(), s->Channels(), pcm_, error) || pcm_.empty()) {
      Log::Warning("VideoPlayer: no sound for '" + url + "': " + error);
      return;
    }
    // The chunk borrows pcm_, which lives as long as this player.
    chunk_ = s->Device()->WrapPcm(pcm_.data(), pcm_.size());
    soundDevice_ = AudioService::DeviceGeneration();
  }
  if (chunk_) channel_ = s->Play(chunk_.get(), 0, volume_, this);
}

// Resets the channel to -1, meaning no sound of ours, even when the service is already closed.
void VideoPlayer::StopSound() {
  if (AudioService* s = OpenService()) s->Halt(channel_, this);
  channel_ = -1;
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
  if (track != 0) {
    Log::Warning("VideoPlayer: no sound track " + std::to_string(track));
    return;
  }
  // The volume is kept between 0 and 1, so 1.5 becomes 1, and stored for the next StartSound as
  // well as applied to the current channel.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioService* s = OpenService()) s->SetVolume(channel_, this, volume_);
}

float VideoPlayer::GetDirectAudioVolume(int track) const { return track == 0 ? volume_ : 0.0f; }
