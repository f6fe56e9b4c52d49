#pragma once
// The length of a sound file from its container's headers alone, without decoding a sample:
// Ogg Vorbis (the identification header's sample rate, the last page's granule position) and WAV
// (the fmt and data chunks). Reads at most a few pages or chunk headers of the file, never past
// its end; bad, cut short or unknown files are refused with the reason.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

class ByteSource;

struct SoundHeader {
  enum class Format { Wav, OggVorbis };
  Format format = Format::Wav;
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;  // sample frames (one sample on every channel)

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// False with `error` set ("no fmt chunk", "cut short: ...") when the headers are unusable.
bool ReadSoundHeader(ByteSource& bytes, SoundHeader& out, std::string& error);
// The same over a buffer holding the whole file (also the fuzzing entry point).
bool ReadSoundHeader(std::span<const std::uint8_t> file, SoundHeader& out, std::string& error);
bool ReadSoundHeaderFile(const std::filesystem::path& file, SoundHeader& out, std::string& error);
