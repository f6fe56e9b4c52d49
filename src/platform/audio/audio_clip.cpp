#include "platform/audio/audio_clip.h"

#include <map>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_service.h"
#include "platform/backends/entry_points.h"
#include "platform/core/backend_module.h"
#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
// Decoding a file to count its sample frames needs FFmpeg, which lives in the "video" backend module.
bool MeasureFile(const std::string& file, SoundMeasure& out, std::string& error) {
  auto measure = BackendModule::Function<BackendEntry::MeasureSoundFn>("video", BackendEntry::kMeasureSound);
  if (!measure) {
    error = "no decoder (the video backend module is missing)";
    return false;
  }
  return measure(file, out, error);
}
}  // namespace

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto file = Resources::Resolve(path, {".ogg", ".wav"});
  if (!file) {
    Log::Error("AudioClip: no sound file for '" + path + "'");
    return nullptr;
  }
  // One clip per file for the whole run: scenes reload often and every level loads the same
  // effects, so measuring and decoding them again each time would only cost load time.
  static std::map<std::string, std::shared_ptr<AudioClip>> loaded;
  auto it = loaded.find(file->string());
  if (it != loaded.end()) return it->second;
  std::shared_ptr<AudioClip> clip = LoadFile(file->string(), path);
  if (clip) loaded.emplace(file->string(), clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string name) {
  SoundMeasure m;
  std::string error;
  if (!MeasureFile(file, m, error)) {
    Log::Error("AudioClip: cannot read '" + name + "': " + error);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->file_ = file;
  clip->samples_ = m.samples;
  clip->frequency_ = m.rate;
  clip->channels_ = m.channels;
  clip->length_ = static_cast<float>(static_cast<double>(m.samples) / m.rate);
  clip->Chunk();  // decode for the device now if one is open, not in the middle of play
  return clip;
}

DeviceSound* AudioClip::Chunk() {
  AudioService* service = AudioService::Instance();
  AudioDevice* device = service ? service->Device() : nullptr;
  if (!device) return nullptr;
  int generation = AudioService::DeviceGeneration();
  if (chunk_ && chunkDevice_ == generation) return chunk_.get();
  if (chunkFailed_ && chunkDevice_ == generation) return nullptr;
  std::string error;
  chunk_ = device->LoadFile(file_, error);
  chunkDevice_ = generation;
  chunkFailed_ = chunk_ == nullptr;
  if (!chunk_) Log::Error("AudioClip: mixer cannot load '" + name_ + "': " + error);
  return chunk_.get();
}

void AudioClip::RegisterAssetTypes() {
  AssetTypes::Register<AudioClip>("AudioClip", [](const std::string& path) { return AudioClip::Load(path); });
}
