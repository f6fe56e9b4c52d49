/*
 * Implements the sound device on SDL2_mixer. Opening starts SDL's audio subsystem and then the
 * mixer, and the destructor closes them in reverse order, but only if opening succeeded. Sounds
 * wrap a mixer chunk that is either decoded from a file or laid over samples the caller owns, and
 * they are played by channel number.
 */
#include "platform/audio/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class MixerSound final : public DeviceSound {
 public:
  explicit MixerSound(Mix_Chunk* chunk) : chunk(chunk) {}
  // For a chunk made by WrapPcm this frees just the chunk structure; the samples stay with their
  // owner.
  ~MixerSound() override { Mix_FreeChunk(chunk); }
  Mix_Chunk* chunk;
};

class SdlMixerDevice final : public AudioDevice {
 public:
  bool Open(bool dummyDriver, std::string& error) {
    // SDL reads the variable when the audio subsystem starts, so it has to be set before that.
    if (dummyDriver) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
      error = std::string("no sound (") + SDL_GetError() + ")";
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
      // The message is taken before the cleanup calls, which could replace it.
      error = std::string("cannot open the sound device (") + Mix_GetError() + ")";
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested, so the real values are
    // read back.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    open_ = true;
    return true;
  }
  ~SdlMixerDevice() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string DriverName() const override {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "?";
  }
  int Frequency() const override { return frequency_; }
  int Channels() const override { return channels_; }
  int AllocateChannels(int count) override { return Mix_AllocateChannels(count); }
  int Play(DeviceSound& sound, int loops) override {
    // The cast relies on the sound having been made by this device's LoadFile or WrapPcm.
    return Mix_PlayChannel(-1, static_cast<MixerSound&>(sound).chunk, loops);
  }
  void Halt(int channel) override { Mix_HaltChannel(channel); }
  void SetVolume(int channel, float volume) override { Mix_Volume(channel, MixVolume(volume)); }
  void Pause(int channel, bool paused) override {
    if (paused) Mix_Pause(channel);
    else Mix_Resume(channel);
  }
  // A paused channel still counts as playing, so its owner keeps it and can resume it.
  bool IsPlaying(int channel) const override { return Mix_Playing(channel) != 0; }

  std::unique_ptr<DeviceSound> LoadFile(const std::string& file, std::string& error) override {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      error = Mix_GetError();
      return nullptr;
    }
    return std::make_unique<MixerSound>(chunk);
  }
  std::unique_ptr<DeviceSound> WrapPcm(const std::int16_t* pcm, std::size_t samples) override {
    // QuickLoad borrows the samples (const only in spirit: the mixer never writes them).
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm)),
                                         static_cast<Uint32>(samples * sizeof(std::int16_t)));
    return chunk ? std::make_unique<MixerSound>(chunk) : nullptr;
  }

 private:
  bool open_ = false;
  int frequency_ = 0;
  int channels_ = 0;
};
}  // namespace

std::unique_ptr<AudioDevice> OpenSdlMixerDevice(bool dummyDriver, std::string& error) {
  auto device = std::make_unique<SdlMixerDevice>();
  if (!device->Open(dummyDriver, error)) return nullptr;
  return device;
}
