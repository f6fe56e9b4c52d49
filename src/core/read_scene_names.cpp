/*
 * Decodes a binary list of names into scenes: a four-byte count, then each name as a length prefix
 * and its bytes. OnCreate loads it and OnStart loads it again. A load that breaks off inside the
 * list logs an error and keeps the names read so far, with empty strings after them.
 */
#include "core/read_scene_names.h"

#include <cstdint>

ReadSceneNames* ReadSceneNames::singleton = nullptr;

std::string ReadSceneNames::BuildLoadFilename() const { return "LevelNames/" + sceneFilename; }

void ReadSceneNames::LoadLevelNames() {
  const auto bytes = Resources::LoadBytes(BuildLoadFilename());
  if (!bytes) return;
  const std::vector<std::uint8_t>& b = *bytes;
  std::size_t pos = 0;
  if (b.size() < 4) {
    Log::Error("ReadSceneNames: unexpected end of data in " + BuildLoadFilename());
    return;
  }
  // Lowest byte first, so 3, 0, 0, 0 means three names. Widening to unsigned before the shift
  // keeps a high top byte from overflowing an int.
  const std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                                   (static_cast<std::uint32_t>(b[2]) << 16) |
                                                   (static_cast<std::uint32_t>(b[3]) << 24));
  pos = 4;
  if (n < 1) return;
  // A count larger than the data could hold is cut to what the data can hold (one byte per name
  // at least), so a corrupt count cannot ask for gigabytes.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), b.size() - pos);
  scenes.assign(count, std::string());
  for (std::size_t k = 0; k < count; ++k) {
    std::uint64_t len = 0;
    int shift = 0;
    bool ok = false;
    // Each length byte carries seven bits, lowest group first, and a set high bit means another
    // follows: 0xAC 0x02 gives 44 + 2 * 128 = 300. The shift limit ends the prefix after five
    // bytes.
    while (pos < b.size() && shift < 35) {
      const std::uint8_t byte = b[pos++];
      len |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      shift += 7;
      if ((byte & 0x80) == 0) {
        ok = true;
        break;
      }
    }
    if (!ok || len > b.size() - pos) {
      Log::Error("ReadSceneNames: unexpected end of data in " + BuildLoadFilename());
      return;
    }
    scenes[k].assign(reinterpret_cast<const char*>(b.data() + pos), static_cast<std::size_t>(len));
    pos += static_cast<std::size_t>(len);
  }
  // Reached with a cut count only when every remaining byte was a zero length, since any longer
  // name runs out of data in the loop.
  if (count < static_cast<std::size_t>(n)) Log::Error("ReadSceneNames: unexpected end of data in " + BuildLoadFilename());
}

void ReadSceneNames::Describe(Fields& f) {
  f.Field("sceneFilename", sceneFilename);
  f.Method("LoadLevelNames", &ReadSceneNames::LoadLevelNames);
}

void ReadSceneNames::OnCreate() {
  if (singleton) Log::Error("Error assigning singleton - Have you got two components of this type in the scene?");
  singleton = this;
  LoadLevelNames();
}

void ReadSceneNames::OnStart() { LoadLevelNames(); }

void ReadSceneNames::OnDestroy() {
  if (singleton == this) singleton = nullptr;
}
