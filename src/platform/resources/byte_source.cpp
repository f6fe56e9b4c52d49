/*
 * Reads byte ranges from memory or an open file through one interface. Read builds exact reads out
 * of ReadSome, which each source clips to its own size.
 */
#include "platform/resources/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

bool ByteSource::Read(std::uint64_t offset, void* out, std::size_t n) {
  auto* dst = static_cast<std::uint8_t*>(out);
  std::size_t done = 0;
  while (done < n) {
    // ReadSome may return less than asked, so keep going until it gives 0. On false, out may be
    // partly filled.
    std::size_t got = ReadSome(offset + done, dst + done, n - done);
    if (got == 0) return false;
    done += got;
  }
  return true;
}

std::size_t MemoryBytes::ReadSome(std::uint64_t offset, void* out, std::size_t n) {
  if (offset >= bytes_.size()) return 0;
  // With 10 bytes, offset 8 and n 5, this copies 2. The check above keeps the subtraction from
  // wrapping.
  std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, bytes_.size() - offset));
  std::memcpy(out, bytes_.data() + offset, count);
  return count;
}

FileBytes::~FileBytes() {
  if (file_) std::fclose(file_);
}

bool FileBytes::Open(const std::filesystem::path& file, std::string& error) {
  if (file_) std::fclose(file_);
  size_ = 0;
  file_ = std::fopen(file.c_str(), "rb");
  if (!file_) {
    error = std::string("cannot open (") + std::strerror(errno) + ")";
    return false;
  }
  // The size of what was opened, not of whatever the path names by now.
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    std::fclose(file_);
    // Cleared so the destructor does not close it again.
    file_ = nullptr;
    return false;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

std::size_t FileBytes::ReadSome(std::uint64_t offset, void* out, std::size_t n) {
  if (!file_ || offset >= size_ || n == 0) return 0;
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  // Limited to the size measured in Open, even if the file has grown since.
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
  return std::fread(out, 1, n, file_);
}
