#pragma once
// The sound device under AudioService: mixer channels that play decoded sounds at a volume. The
// real one (SDL2_mixer) lives in the "audio" backend module; AudioService keeps the bookkeeping
// (who owns which channel) and talks to the device only through this interface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A sound decoded into the open device's format. Freed with its owner (clip or video player).
class DeviceSound {
 public:
  virtual ~DeviceSound() = default;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // The driver's name ("pulseaudio", "dummy"...), the output rate in Hz and channel count.
  virtual std::string DriverName() const = 0;
  virtual int Frequency() const = 0;
  virtual int Channels() const = 0;

  // Sets the number of mixer channels; returns how many there are now.
  virtual int AllocateChannels(int count) = 0;
  // Starts the sound on a free channel (loops: -1 forever, 0 once); the channel or -1 when all
  // are busy.
  virtual int Play(DeviceSound& sound, int loops) = 0;
  // Stops a channel (-1: every channel).
  virtual void Halt(int channel) = 0;
  // Volume 0..1 of a channel.
  virtual void SetVolume(int channel, float volume) = 0;
  virtual void Pause(int channel, bool paused) = 0;
  virtual bool IsPlaying(int channel) const = 0;

  // Decodes a sound file (OGG, WAV); nullptr with `error` set.
  virtual std::unique_ptr<DeviceSound> LoadFile(const std::string& file, std::string& error) = 0;
  // Wraps interleaved 16-bit samples in the device's format without copying: `pcm` must outlive
  // the sound.
  virtual std::unique_ptr<DeviceSound> WrapPcm(const std::int16_t* pcm, std::size_t samples) = 0;
};
