/*
 * Holds the checksum and the shared head and tail checks of the ghost files. A parser calls
 * ReadHead, reads its own count, then has CheckBody compare the remaining size and checksum before
 * it trusts the records. Failures are told through `problem`, worded to follow the file's name.
 */
#include "ghosts/byte_io.h"

#include <array>

std::uint32_t Crc32(std::string_view bytes) {
  // Built once, on the first call, and reused after that.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  // The cast keeps bytes above 127 from becoming negative where char is signed. The text
  // "123456789" gives 0xCBF43926; empty input gives 0.
  for (char ch : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void WriteHead(ByteWriter& w, std::string_view magic, std::uint16_t version, std::string_view scene) {
  w.Bytes(magic);
  w.U16(version);
  // Longer names lose their tail, so the length written stays within what ReadHead accepts.
  scene = scene.substr(0, kMaxSceneName);
  w.U16(static_cast<std::uint16_t>(scene.size()));
  w.Bytes(scene);
}

bool ReadHead(ByteReader& r, std::string_view magic, std::uint16_t version, std::string_view kind, std::string& scene,
              std::string& problem) {
  if (r.Remaining() == 0) {
    problem = "it is empty";
    return false;
  }
  // Bytes returns an empty view when too few are left, so Ok() tells a short file from one of
  // another kind.
  if (r.Bytes(magic.size()) != magic) {
    problem = r.Ok() ? "it is not a " + std::string(kind) + " file" : "it is cut short";
    return false;
  }
  const std::uint16_t v = r.U16();
  // A failed U16 returns 0, so Ok() is checked first; the shortage is then reported at the end.
  if (r.Ok() && v != version) {
    problem = "it is of version " + std::to_string(v) + ", not " + std::to_string(version);
    return false;
  }
  const std::uint16_t length = r.U16();
  if (length > kMaxSceneName) {
    problem = "its scene name is too long";
    return false;
  }
  scene = std::string(r.Bytes(length));
  if (!r.Ok()) problem = "it is cut short";
  return r.Ok();
}

bool CheckBody(std::string_view bytes, const ByteReader& r, std::size_t bodyBytes, std::string& problem) {
  // The extra 4 bytes are the checksum, which covers everything before it, head included.
  if (!r.Ok() || r.Remaining() < bodyBytes + 4) problem = "it is cut short";
  else if (r.Remaining() > bodyBytes + 4) problem = "it has bytes after its end";
  else {
    ByteReader tail(bytes.substr(bytes.size() - 4));
    if (tail.U32() == Crc32(bytes.substr(0, bytes.size() - 4))) return true;
    problem = "it is damaged (its checksum does not match)";
  }
  return false;
}
