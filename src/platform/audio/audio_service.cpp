#include "platform/audio/audio_service.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"

namespace {
AudioService* g_instance = nullptr;
int g_generation = 0;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioService::AudioService(bool dummyDriver) {
  if (g_instance) {
    Log::Error("AudioService: a sound device is already open; this one stays silent");
    return;
  }
  g_instance = this;
  if (dummyDriver) setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    Log::Error(std::string("AudioService: no sound (") + SDL_GetError() + ")");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
    Log::Error(std::string("AudioService: cannot open the sound device (") + Mix_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  owners_.resize(Mix_AllocateChannels(kInitialChannels));
  open_ = true;
  ++g_generation;
  Log::Info("AudioService: sound device open (" + std::string(SDL_GetCurrentAudioDriver()) + ", " +
            std::to_string(frequency_) + " Hz)");
}

AudioService::~AudioService() {
  if (g_instance != this) return;
  for (AudioSource* s : sources_) s->channel_ = -1;
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_instance = nullptr;
}

AudioService* AudioService::Instance() { return g_instance; }
int AudioService::DeviceGeneration() { return g_generation; }

int AudioService::Play(Mix_Chunk* chunk, int loops, float volume, const Object* owner) {
  if (!open_ || !chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0 && static_cast<int>(owners_.size()) < kMaxChannels) {
    owners_.resize(Mix_AllocateChannels(std::min(kMaxChannels, static_cast<int>(owners_.size()) * 2)));
    channel = Mix_PlayChannel(-1, chunk, loops);
  }
  if (channel < 0) {
    Log::Warning("AudioService: every channel is busy; a sound was dropped");
    return -1;
  }
  Mix_Volume(channel, MixVolume(volume));
  owners_[channel] = owner ? owner->Handle() : ObjectHandle{};
  return channel;
}

bool AudioService::Owns(int channel, const Object* owner) const {
  if (!open_ || channel < 0 || channel >= static_cast<int>(owners_.size()) || !owner) return false;
  return owners_[channel] == owner->Handle() && Mix_Playing(channel);
}

void AudioService::Halt(int channel, const Object* owner) {
  if (!Owns(channel, owner)) return;
  Mix_HaltChannel(channel);
  owners_[channel] = {};
}

void AudioService::SetVolume(int channel, const Object* owner, float volume) {
  if (Owns(channel, owner)) Mix_Volume(channel, MixVolume(volume));
}

void AudioService::Pause(int channel, const Object* owner, bool paused) {
  if (!Owns(channel, owner)) return;
  if (paused) Mix_Pause(channel);
  else Mix_Resume(channel);
}

int AudioService::BusyChannels() const {
  if (!open_) return 0;
  int n = 0;
  for (std::size_t c = 0; c < owners_.size(); ++c) n += Mix_Playing(static_cast<int>(c)) ? 1 : 0;
  return n;
}

void AudioService::EndFrame() {
  if (!open_) return;
  for (AudioSource* s : sources_) s->SyncWithDevice();
  // A sound whose starter no longer exists (destroyed without a goodbye) is silenced.
  for (std::size_t c = 0; c < owners_.size(); ++c) {
    if (owners_[c] == ObjectHandle{}) continue;
    if (!Object::Resolve(owners_[c])) {
      Mix_HaltChannel(static_cast<int>(c));
      owners_[c] = {};
    } else if (!Mix_Playing(static_cast<int>(c))) {
      owners_[c] = {};
    }
  }
}

void AudioService::SceneUnloading(Scene&) {
  if (!open_) return;
  Mix_HaltChannel(-1);
  std::fill(owners_.begin(), owners_.end(), ObjectHandle{});
}

void AudioService::Register(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioService::Unregister(AudioSource* s) { std::erase(sources_, s); }
