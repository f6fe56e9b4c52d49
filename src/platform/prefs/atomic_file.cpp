#include "platform/prefs/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace {
std::string ErrnoText(const char* what, const std::filesystem::path& p) {
  return std::string(what) + " '" + p.string() + "': " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FsyncRetry(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}
}  // namespace

std::string AtomicTempPrefix(const std::filesystem::path& file) {
  return "." + file.filename().string() + ".tmp-";
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  std::string ignored;
  std::string& err = error ? *error : ignored;
  try {
    if (file.filename().empty()) {
      err = "no file name in '" + file.string() + "'";
      return false;
    }
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      err = "cannot create directory '" + dir.string() + "': " + ec.message();
      return false;
    }

    // Unique per process and call, so concurrent writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path tmp =
        dir / (AtomicTempPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      err = ErrnoText("cannot create", tmp);
      return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) err = ErrnoText("cannot write", tmp);
    if (ok && !FsyncRetry(fd)) {
      ok = false;
      err = ErrnoText("cannot sync", tmp);
    }
    if (::close(fd) != 0 && ok) {
      ok = false;
      err = ErrnoText("cannot close", tmp);
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
      ok = false;
      err = ErrnoText("cannot rename over", file);
    }
    if (!ok) {
      ::unlink(tmp.c_str());
      return false;
    }
    // The rename itself only survives a power loss once the directory entry is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
      err = ErrnoText("cannot open directory", dir);
      return false;
    }
    ok = FsyncRetry(dfd);
    if (!ok) err = ErrnoText("cannot sync directory", dir);
    ::close(dfd);
    return ok;
  } catch (const std::exception& e) {
    err = std::string("write failed: ") + e.what();
    return false;
  }
}
