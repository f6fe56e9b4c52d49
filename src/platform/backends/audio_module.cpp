// The "audio" backend module: the SDL2_mixer sound device.
#include <type_traits>

#include "platform/audio/sdl_mixer_device.h"
#include "platform/backends/entry_points.h"

extern "C" {
AudioDevice* runcube_audio_device(bool dummyDriver, std::string& error) {
  return OpenSdlMixerDevice(dummyDriver, error).release();
}
}

static_assert(std::is_same_v<decltype(&runcube_audio_device), BackendEntry::AudioDeviceFn>);
