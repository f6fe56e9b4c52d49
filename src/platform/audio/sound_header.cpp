/*
 * Finds the format, channel count, sample rate and length of a WAV or Ogg Vorbis file without
 * decoding its sound. The first four bytes choose the parser. The WAV parser walks the chunks
 * until it has both the format and the data size. The Ogg parser reads the stream's description
 * from the first page and its length from the last one, searching backwards from the end of the
 * file. Files that are cut short are refused with an error.
 */
#include "platform/audio/sound_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/resources/byte_source.h"

namespace {
constexpr int kMaxRate = 1000000;
constexpr int kMaxChannels = 255;

// Least significant byte first, whatever the machine's own order: the bytes 0x44 0xAC give 0xAC44,
// or 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t U64(const std::uint8_t* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

// ---- WAV ----

bool ReadWav(ByteSource& src, SoundHeader& out, std::string& error) {
  constexpr int kMaxChunks = 1024;  // bounds the walk over a file of tiny chunks
  const std::uint64_t size = src.Size();
  std::uint8_t riff[12];
  if (!src.Read(0, riff, sizeof riff) || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "a RIFF file but not WAVE";
    return false;
  }
  bool haveFmt = false, haveData = false, haveFact = false;
  std::uint16_t format = 0, channels = 0, blockAlign = 0;
  std::uint32_t rate = 0, factFrames = 0;
  std::uint64_t dataSize = 0, dataEnd = 0;
  std::uint64_t at = 12;
  // Stops once the format and data chunks are both known, so a fact chunk counts only if it comes
  // before that point.
  for (int n = 0; n < kMaxChunks && !(haveFmt && haveData) && at + 8 <= size; ++n) {
    std::uint8_t head[8];
    if (!src.Read(at, head, sizeof head)) break;
    const std::uint32_t chunkSize = U32(head + 4);
    const std::uint64_t body = at + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      std::uint8_t fmt[26] = {};
      // Reads at most 26 bytes, enough to reach the first two bytes of the sub-format. A shorter
      // chunk leaves the rest zero.
      if (chunkSize < 16 || !src.Read(body, fmt, std::min<std::size_t>(chunkSize, sizeof fmt))) {
        error = "cut short: the fmt chunk is incomplete";
        return false;
      }
      format = U16(fmt);
      channels = U16(fmt + 2);
      rate = U32(fmt + 4);
      blockAlign = U16(fmt + 12);
      // WAVE_FORMAT_EXTENSIBLE: the real format leads the sub-format GUID.
      if (format == 0xFFFE && chunkSize >= 26) format = U16(fmt + 24);
      haveFmt = true;
    } else if (std::memcmp(head, "fact", 4) == 0 && chunkSize >= 4) {
      std::uint8_t fact[4];
      if (!src.Read(body, fact, sizeof fact)) break;
      factFrames = U32(fact);
      haveFact = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      haveData = true;
      dataSize = chunkSize;
      // Added in 64 bits, so a huge chunk size can't wrap round and pass the check against the
      // file size.
      dataEnd = body + chunkSize;
    }
    // A 5-byte chunk at 12 has its body at 20, and the next chunk starts at 20 + 5 + 1 = 26.
    at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }
  if (!haveFmt) {
    error = "no fmt chunk";
    return false;
  }
  if (!haveData) {
    error = "no data chunk";
    return false;
  }
  // Also keeps the division by blockAlign below from dividing by zero.
  if (channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxRate || blockAlign < 1) {
    error = "bad fmt chunk (" + std::to_string(channels) + " channels, " + std::to_string(rate) +
            " Hz, blocks of " + std::to_string(blockAlign) + " bytes)";
    return false;
  }
  if (dataEnd > size) {
    error = "cut short: the data chunk holds " + std::to_string(dataSize) + " bytes, the file ends after " +
            std::to_string(size - (dataEnd - dataSize));
    return false;
  }
  out.format = SoundHeader::Format::Wav;
  out.channels = channels;
  out.sampleRate = static_cast<int>(rate);
  // PCM, IEEE float, A-law and mu-law store whole frames; compressed blocks need the fact chunk.
  if (format == 1 || format == 3 || format == 6 || format == 7) {
    // One block holds a sample for every channel: 176400 bytes of 16-bit stereo in blocks of 4 are
    // 44100 frames. An incomplete last block is dropped.
    out.frames = static_cast<std::int64_t>(dataSize / blockAlign);
  } else if (haveFact) {
    out.frames = factFrames;
  } else {
    error = "no fact chunk for the length of format " + std::to_string(format);
    return false;
  }
  return true;
}

// ---- Ogg ----

constexpr std::size_t kPageHeader = 27;
// The fixed header, up to 255 segment lengths and up to 255 segments of 255 bytes: 27 + 255 +
// 65025 = 65307 bytes.
constexpr std::size_t kMaxPage = kPageHeader + 255 + 255 * 255;
constexpr std::uint8_t kFirstPage = 0x02, kLastPage = 0x04;

// Built on first use. Each entry is the effect of one byte on the checksum, worked out bit by bit
// from the top, so ParsePage can go a byte at a time.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

struct Page {
  std::uint8_t flags = 0;
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t headerSize = 0;  // with the segment table
  std::size_t bodySize = 0;
  // Points into the buffer given to ParsePage, so it is valid only while that buffer is neither
  // moved nor refilled.
  const std::uint8_t* segments = nullptr;
};

enum class PageCheck { NoPage, BadChecksum, Ok };

// A complete page with a good checksum at p (avail bytes there)?
PageCheck ParsePage(const std::uint8_t* p, std::size_t avail, Page& page) {
  if (avail < kPageHeader || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return PageCheck::NoPage;
  const std::size_t segments = p[26];
  // The lengths are checked in stages, since the segment table must be in reach before its sum can
  // tell how long the body is.
  if (avail < kPageHeader + segments) return PageCheck::NoPage;
  std::size_t body = 0;
  for (std::size_t i = 0; i < segments; ++i) body += p[kPageHeader + i];
  const std::size_t total = kPageHeader + segments + body;
  if (avail < total) return PageCheck::NoPage;
  std::uint32_t crc = 0;
  const auto& table = CrcTable();
  for (std::size_t i = 0; i < total; ++i) {
    std::uint8_t b = i >= 22 && i < 26 ? 0 : p[i];  // the checksum field counts as zeros
    crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
  }
  if (crc != U32(p + 22)) return PageCheck::BadChecksum;
  // The page is filled in only after every check has passed; on other results the caller's values
  // are left as they were.
  page.flags = p[5];
  page.granule = U64(p + 6);
  page.serial = U32(p + 14);
  page.headerSize = kPageHeader + segments;
  page.bodySize = body;
  page.segments = p + kPageHeader;
  return PageCheck::Ok;
}

bool ReadOgg(ByteSource& src, SoundHeader& out, std::string& error) {
  const std::uint64_t size = src.Size();
  // The first page: the stream's start, with the Vorbis identification header as its first packet.
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxPage)));
  Page first;
  if (!src.Read(0, buf.data(), buf.size()) || ParsePage(buf.data(), buf.size(), first) != PageCheck::Ok) {
    error = "cut short or damaged: the first Ogg page is incomplete or fails its checksum";
    return false;
  }
  if (!(first.flags & kFirstPage)) {
    error = "the first Ogg page does not start a stream";
    return false;
  }
  std::size_t packet = 0, seg = 0;
  const std::size_t segCount = first.headerSize - kPageHeader;
  // A segment of 255 means the packet goes on, and a shorter one ends it. Lengths 255, 255, 0 make
  // a packet of 510 bytes, while a single 30 is a packet of 30.
  while (seg < segCount) {
    packet += first.segments[seg];
    if (first.segments[seg++] < 255) break;
  }
  const std::uint8_t* id = buf.data() + first.headerSize;
  // The minimum of 30 bytes covers the reads up to id[29] below.
  if (packet < 30 || id[0] != 0x01 || std::memcmp(id + 1, "vorbis", 6) != 0) {
    error = "not Ogg Vorbis";
    return false;
  }
  const std::uint32_t version = U32(id + 7);
  const int channels = id[11];
  const std::uint32_t rate = U32(id + 12);
  if (version != 0 || channels < 1 || rate < 1 || rate > kMaxRate || !(id[29] & 1)) {
    error = "bad Vorbis identification header (" + std::to_string(channels) + " channels, " +
            std::to_string(rate) + " Hz)";
    return false;
  }

  // The last page of the stream: its granule position counts the stream's sample frames.
  const std::size_t window = static_cast<std::size_t>(std::min<std::uint64_t>(size, 2 * kMaxPage));
  // Resizing may move the buffer and the read overwrites it, so first.segments and id must not be
  // used from here on. The channel count, rate and serial were copied out before.
  buf.resize(window);
  if (!src.Read(size - window, buf.data(), window)) {
    error = "cannot read the end of the file";
    return false;
  }
  // Sound data may hold "OggS" by chance: only a page with a good checksum counts, and a few bad
  // ones in a row mean the end is damaged (and keep a hostile file from costing much).
  constexpr int kMaxBadPages = 16;
  Page last;
  bool found = false;
  int bad = 0;
  // Starts at the last position where a page header still fits and moves towards the front: with a
  // window of 100 the first i tested is 73, which leaves exactly 27 bytes.
  for (std::size_t i = window >= kPageHeader ? window - kPageHeader + 1 : 0; i-- > 0 && bad < kMaxBadPages;) {
    if (buf[i] != 'O') continue;
    PageCheck check = ParsePage(buf.data() + i, window - i, last);
    if (check == PageCheck::BadChecksum) ++bad;
    // Files can carry several streams; a good page of another one is passed over and doesn't count
    // as bad.
    if (check != PageCheck::Ok || last.serial != first.serial) continue;
    found = true;
    break;
  }
  if (!found || !(last.flags & kLastPage)) {
    error = "cut short: the Ogg stream has no last page";
    return false;
  }
  // Checked before the conversion to a signed count. It also refuses the all-ones value that Ogg
  // uses for a page on which no packet ends.
  if (last.granule > static_cast<std::uint64_t>(INT64_MAX)) {
    error = "bad granule position on the last Ogg page";
    return false;
  }
  out.format = SoundHeader::Format::OggVorbis;
  out.channels = channels;
  out.sampleRate = static_cast<int>(rate);
  out.frames = static_cast<std::int64_t>(last.granule);
  return true;
}
}  // namespace

bool ReadSoundHeader(ByteSource& bytes, SoundHeader& out, std::string& error) {
  // Clears what a reused header held. The result is meaningful only when true is returned, since a
  // WAV without a known length fails after its format, channels and rate are set.
  out = {};
  std::uint8_t magic[4];
  if (!bytes.Read(0, magic, sizeof magic)) {
    error = bytes.Size() == 0 ? "empty file" : "too short for a sound file";
    return false;
  }
  // The content decides, not the file name, so a WAV file named .ogg is still read as WAV.
  if (std::memcmp(magic, "RIFF", 4) == 0) return ReadWav(bytes, out, error);
  if (std::memcmp(magic, "OggS", 4) == 0) return ReadOgg(bytes, out, error);
  error = "neither a WAV nor an Ogg file";
  return false;
}

bool ReadSoundHeader(std::span<const std::uint8_t> file, SoundHeader& out, std::string& error) {
  MemoryBytes bytes(file);
  return ReadSoundHeader(bytes, out, error);
}

bool ReadSoundHeaderFile(const std::filesystem::path& file, SoundHeader& out, std::string& error) {
  FileBytes bytes;
  if (!bytes.Open(file, error)) return false;
  return ReadSoundHeader(bytes, out, error);
}
