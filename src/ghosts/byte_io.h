#pragma once
// Little-endian reading and writing for the small binary files of ghosts and death marks. Every
// read is bounds-checked: past the end a reader fails and stays failed, so a parser can read a
// whole record and check once.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void F32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  void Bytes(std::string_view s) { bytes_.append(s); }
  const std::string& Data() const { return bytes_; }

 private:
  std::string bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::uint16_t U16() {
    if (!Need(2)) return 0;
    std::uint16_t v = 0;
    for (int i = 0; i < 2; ++i) v |= static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes_[pos_++]) << (8 * i));
    return v;
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_++])) << (8 * i);
    return v;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  float F32() {
    std::uint32_t u = U32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
  }
  std::string_view Bytes(std::size_t n) {
    if (!Need(n)) return {};
    std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  bool Ok() const { return ok_; }
  std::size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

 private:
  bool Need(std::size_t n) {
    if (!ok_ || bytes_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// CRC-32 (IEEE), so a file damaged in the middle is told from a good one.
std::uint32_t Crc32(std::string_view bytes);

// The head both files start with: magic, u16 version, u16 scene-name length, the name.
inline constexpr std::size_t kMaxSceneName = 255;
void WriteHead(ByteWriter& w, std::string_view magic, std::uint16_t version, std::string_view scene);
// Reads that head; false with `problem` when it is cut short, of another kind (`kind` names ours)
// or of another version.
bool ReadHead(ByteReader& r, std::string_view magic, std::uint16_t version, std::string_view kind, std::string& scene,
              std::string& problem);
// After the head and a count: the rest must be `bodyBytes` and the checksum, which must match.
bool CheckBody(std::string_view bytes, const ByteReader& r, std::size_t bodyBytes, std::string& problem);
