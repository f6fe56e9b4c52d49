#pragma once
// Random access to the bytes of a file or a buffer, for loaders that read only the parts they need
// (a sound's headers, a video's packets) and must never read past what is there.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies up to `n` bytes from `offset` into `out`; how many it copied (0 at or past the end).
  virtual std::size_t ReadSome(std::uint64_t offset, void* out, std::size_t n) = 0;
  // Exactly `n` bytes from `offset`, or false.
  bool Read(std::uint64_t offset, void* out, std::size_t n);
};

// Bytes held by the caller, who keeps them alive.
class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadSome(std::uint64_t offset, void* out, std::size_t n) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// An open file; Open() fails with `error` set when it cannot be read.
class FileBytes final : public ByteSource {
 public:
  FileBytes() = default;
  ~FileBytes() override;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool Open(const std::filesystem::path& file, std::string& error);
  std::uint64_t Size() const override { return size_; }
  std::size_t ReadSome(std::uint64_t offset, void* out, std::size_t n) override;

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
};
