#pragma once
// The SDL2_mixer sound device (backend-only: part of the "audio" backend module).
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

// Opens SDL's audio and the mixer at 44.1 kHz stereo (SDL's silent "dummy" driver when asked);
// nullptr with `error` set when there is no sound.
std::unique_ptr<AudioDevice> OpenSdlMixerDevice(bool dummyDriver, std::string& error);
