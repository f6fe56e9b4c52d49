#pragma once
// The sound device: opens the mixer of the "audio" backend module (SDL2_mixer; SDL's "dummy"
// driver for headless runs and tests), hands out mixer channels to audio sources and takes back the
// ones whose sound has ended. Without the module it stays closed and sources keep time silently.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/core/object.h"

class AudioDevice;
class AudioSource;
class DeviceSound;

class AudioService final : public EngineService {
 public:
  // dummyDriver: use SDL's silent "dummy" driver (headless runs, tests).
  explicit AudioService(bool dummyDriver);
  ~AudioService() override;

  // The one open service, or nullptr (no device: sources keep time by the frame clock alone).
  static AudioService* Instance();
  bool IsOpen() const { return open_; }
  // Counts device openings, so clips know when their mixer copy is stale.
  static int DeviceGeneration();
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }

  // Starts the chunk on a free channel (growing the channel pool when all are busy) for `owner`;
  // returns the channel or -1. loops: -1 forever, 0 once.
  int Play(DeviceSound* sound, int loops, float volume, const Object* owner);
  // Whether `channel` still plays the sound `owner` started on it.
  bool Owns(int channel, const Object* owner) const;
  // Stops the channel if `owner` still holds it.
  void Halt(int channel, const Object* owner);
  void SetVolume(int channel, const Object* owner, float volume);
  void Pause(int channel, const Object* owner, bool paused);
  int AllocatedChannels() const { return static_cast<int>(owners_.size()); }
  // Channels currently held by a sound.
  int BusyChannels() const;
  // The open device (clips and videos decode their sound for it), or nullptr.
  AudioDevice* Device() const { return open_ ? device_.get() : nullptr; }

  // Frees channels whose owner is gone, and lets live sources sync volume and end of sound.
  void EndFrame() override;
  void SceneUnloading(Scene&) override;

 private:
  friend class AudioSource;
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);

  std::unique_ptr<AudioDevice> device_;
  bool open_ = false;
  int frequency_ = 0;
  int channels_ = 0;
  std::vector<ObjectHandle> owners_;  // per mixer channel: who started its sound
  std::vector<AudioSource*> sources_;  // enabled sources
};
