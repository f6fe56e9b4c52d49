#include "platform/audio/audio_clip.h"

#include <map>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/sound_header.h"
#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/resources/byte_source.h"
#include "platform/resources/resources.h"

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto file = Resources::Resolve(path, {".ogg", ".wav"});
  if (!file) {
    Log::Error("AudioClip: no sound file for '" + path + "'");
    return nullptr;
  }
  // One clip per file for the whole run: scenes reload often and every level loads the same
  // effects, so reading and decoding them again each time would only cost load time.
  static std::map<std::string, std::shared_ptr<AudioClip>> loaded;
  auto it = loaded.find(file->string());
  if (it != loaded.end()) return it->second;
  std::shared_ptr<AudioClip> clip = LoadFile(file->string(), path);
  if (clip) loaded.emplace(file->string(), clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string name) {
  // The length comes from the container's headers: nothing is decoded until a device wants it.
  FileBytes bytes;
  std::string error;
  if (!bytes.Open(file, error)) {
    Log::Error("AudioClip: cannot read '" + name + "' (" + file + "): " + error);
    return nullptr;
  }
  SoundHeader header;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->file_ = file;
  if (ReadSoundHeader(bytes, header, error)) {
    clip->samples_ = header.frames;
    clip->frequency_ = header.sampleRate;
    clip->channels_ = header.channels;
    clip->length_ = static_cast<float>(header.Seconds());
  } else {
    // Kept as a silent clip, so whoever plays it goes on; the mixer never sees the file.
    Log::Warning("AudioClip: '" + clip->name_ + "' (" + file + "): " + error + "; its length is 0");
    clip->unusable_ = true;
  }
  clip->Chunk();  // decode for the device now if one is open, not in the middle of play
  return clip;
}

DeviceSound* AudioClip::Chunk() {
  AudioService* service = AudioService::Instance();
  AudioDevice* device = service ? service->Device() : nullptr;
  if (unusable_ || !device) return nullptr;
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
