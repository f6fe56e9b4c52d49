#pragma once
// A sound file (Ogg Vorbis or WAV) loaded by resource path ("SoundEffect/Jump"). Its length is
// read from the file's headers, without a sound device; the mixer decodes its copy only when a
// device is open.
#include <memory>
#include <string>

class DeviceSound;

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Loads "SoundEffect/Jump" (.ogg, then .wav) from the data root; nullptr with an error if missing.
  // A file whose headers are bad or cut short gives a silent clip of length 0, with a warning.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Loads a file by its file-system path (tests and tools).
  static std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string name);
  // Makes AudioClip loadable as a scene-file asset.
  static void RegisterAssetTypes();

  // Resource path (or file name) it was loaded from.
  const std::string& Name() const { return name_; }
  // Seconds of sound: sample frames / sample rate, as the headers say.
  float Length() const { return length_; }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  long long Samples() const { return samples_; }

  // The mixer's decoded copy in the open device's format; nullptr when no device is open.
  DeviceSound* Chunk();

 private:
  AudioClip() = default;
  std::string name_;
  std::string file_;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  long long samples_ = 0;
  std::unique_ptr<DeviceSound> chunk_;
  int chunkDevice_ = 0;  // device generation the chunk was decoded for
  bool chunkFailed_ = false;
  bool unusable_ = false;  // bad headers: never handed to the mixer
};
