/*
 * Opens the sound device and lends its channels to whoever starts a sound. Playing stores the
 * starter's handle for the channel, and later calls from a source take effect only while that
 * handle still matches and the channel is sounding. At the end of a frame the sources sync first,
 * then channels whose sound ended or whose starter is gone are released. A failed opening leaves
 * the service in place but closed.
 */
#include "platform/audio/audio_service.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/backends/entry_points.h"
#include "platform/core/backend_module.h"
#include "platform/log/log.h"

namespace {
AudioService* g_instance = nullptr;
int g_generation = 0;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

AudioService::AudioService(bool dummyDriver) {
  if (g_instance) {
    Log::Error("AudioService: a sound device is already open; this one stays silent");
    return;
  }
  // Set before the device is opened, so a service that fails to open is still the instance:
  // sources can register with it, and open_ tells them there is no device.
  g_instance = this;
  auto make = BackendModule::Function<BackendEntry::AudioDeviceFn>("audio", BackendEntry::kAudioDevice);
  if (!make) return;  // the loader said why
  std::string error;
  device_.reset(make(dummyDriver, error));
  if (!device_) {
    Log::Error("AudioService: " + error);
    return;
  }
  frequency_ = device_->Frequency();
  channels_ = device_->Channels();
  owners_.resize(device_->AllocateChannels(kInitialChannels));
  open_ = true;
  // A clip compares this number with the one it decoded for, so a new device makes it decode
  // again.
  ++g_generation;
  Log::Info("AudioService: sound device open (" + device_->DriverName() + ", " + std::to_string(frequency_) +
            " Hz)");
}

AudioService::~AudioService() {
  // A second service never became the instance and must not tear down the first one's state.
  if (g_instance != this) return;
  for (AudioSource* s : sources_) s->channel_ = -1;
  if (open_) device_->Halt(-1);
  device_.reset();  // closes the device
  g_instance = nullptr;
}

AudioService* AudioService::Instance() { return g_instance; }
int AudioService::DeviceGeneration() { return g_generation; }

int AudioService::Play(DeviceSound* sound, int loops, float volume, const Object* owner) {
  if (!open_ || !sound) return -1;
  int channel = device_->Play(*sound, loops);
  // The pool doubles from 32 to 64, 128 and 256 as needed; beyond that a sound is dropped.
  if (channel < 0 && static_cast<int>(owners_.size()) < kMaxChannels) {
    owners_.resize(device_->AllocateChannels(std::min(kMaxChannels, static_cast<int>(owners_.size()) * 2)));
    channel = device_->Play(*sound, loops);
  }
  if (channel < 0) {
    Log::Warning("AudioService: every channel is busy; a sound was dropped");
    return -1;
  }
  device_->SetVolume(channel, volume);
  owners_[channel] = owner ? owner->Handle() : ObjectHandle{};
  return channel;
}

bool AudioService::Owns(int channel, const Object* owner) const {
  if (!open_ || channel < 0 || channel >= static_cast<int>(owners_.size()) || !owner) return false;
  // A source may still hold the number of a channel that has since gone to another owner. This
  // test keeps its Halt, SetVolume and Pause from touching that sound.
  return owners_[channel] == owner->Handle() && device_->IsPlaying(channel);
}

void AudioService::Halt(int channel, const Object* owner) {
  if (!Owns(channel, owner)) return;
  device_->Halt(channel);
  owners_[channel] = {};
}

void AudioService::SetVolume(int channel, const Object* owner, float volume) {
  if (Owns(channel, owner)) device_->SetVolume(channel, volume);
}

void AudioService::Pause(int channel, const Object* owner, bool paused) {
  if (!Owns(channel, owner)) return;
  device_->Pause(channel, paused);
}

int AudioService::BusyChannels() const {
  if (!open_) return 0;
  int n = 0;
  for (std::size_t c = 0; c < owners_.size(); ++c) n += device_->IsPlaying(static_cast<int>(c)) ? 1 : 0;
  return n;
}

void AudioService::EndFrame() {
  if (!open_) return;
  for (AudioSource* s : sources_) s->SyncWithDevice();
  // A sound whose starter no longer exists (destroyed without a goodbye) is silenced.
  for (std::size_t c = 0; c < owners_.size(); ++c) {
    if (owners_[c] == ObjectHandle{}) continue;
    if (!Object::Resolve(owners_[c])) {
      device_->Halt(static_cast<int>(c));
      owners_[c] = {};
    } else if (!device_->IsPlaying(static_cast<int>(c))) {
      owners_[c] = {};
    }
  }
}

void AudioService::SceneUnloading(Scene&) {
  if (!open_) return;
  // Halts sounds started without an owner too, which the handle checks in EndFrame pass over.
  device_->Halt(-1);
  std::fill(owners_.begin(), owners_.end(), ObjectHandle{});
}

void AudioService::Register(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioService::Unregister(AudioSource* s) { std::erase(sources_, s); }
