/*
 * Writes a whole file by filling a temporary one in the same directory, syncing it and then
 * publishing it under the final name. Both public functions run through WriteAtomic and differ in
 * the last step: Replace renames over the target, CreateOnly makes a hard link that fails if the
 * name is taken. The order matters: data must be on disk before the name points to it, and the
 * directory is synced last.
 */
#include "platform/prefs/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace {
// Reads errno, so call it right after the failing call, before anything else can overwrite it.
std::string ErrnoText(const std::string& what, const std::filesystem::path& p) {
  return what + " '" + p.string() + "': " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // write may accept only part of the bytes, so the loop moves on by what was taken. Empty input
    // skips the loop and leaves an empty file.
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

enum class Publish { Replace, CreateOnly };

bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, Publish publish, std::string& err,
                 bool& existed) {
  existed = false;
  try {
    // True for an empty path or one ending in a slash.
    if (file.filename().empty()) {
      err = "no file name in '" + file.string() + "'";
      return false;
    }
    std::filesystem::path dir = file.parent_path();
    // A bare file name has an empty parent, which could be neither created nor opened.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      err = "cannot create directory '" + dir.string() + "': " + ec.message();
      return false;
    }

    // Unique per process and call, so concurrent writers never share a temporary file. The errors
    // below name the directory rather than this name, which changes with every call.
    static std::atomic<unsigned> counter{0};
    // For a/prefs.json, pid 812 and the first call this gives a/.prefs.json.tmp-812-0. Sharing the
    // target's directory keeps both names on one file system, which rename and link need.
    const std::filesystem::path tmp =
        dir / (AtomicTempPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // O_EXCL makes a leftover file of the same name an error instead of writing into it.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      err = ErrnoText("cannot create a temporary file in", dir);
      return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) err = ErrnoText("cannot write a temporary file in", dir);
    if (ok && !FsyncRetry(fd)) {
      ok = false;
      err = ErrnoText("cannot sync a temporary file in", dir);
    }
    // The descriptor is closed even after a failure, but a close error is reported only if no
    // earlier one was.
    if (::close(fd) != 0 && ok) {
      ok = false;
      err = ErrnoText("cannot close a temporary file in", dir);
    }
    if (ok && publish == Publish::Replace && ::rename(tmp.c_str(), file.c_str()) != 0) {
      ok = false;
      err = ErrnoText("cannot rename over", file);
    }
    // A hard link never replaces what is there, so a copy appears whole or not at all.
    if (ok && publish == Publish::CreateOnly && ::link(tmp.c_str(), file.c_str()) != 0) {
      ok = false;
      // Taken before the message is built, while errno still belongs to link.
      existed = errno == EEXIST;
      err = ErrnoText("cannot create", file);
    }
    // After a successful link the temporary name is a second name for the same file and must go.
    // After a successful rename it no longer exists.
    if (!ok || publish == Publish::CreateOnly) ::unlink(tmp.c_str());
    if (!ok) return false;
    // The new name itself only survives a power loss once the directory entry is on disk.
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
    // Path and string operations can throw; callers get a false result instead.
    err = std::string("write failed: ") + e.what();
    return false;
  }
}
}  // namespace

std::string AtomicTempPrefix(const std::filesystem::path& file) {
  return "." + file.filename().string() + ".tmp-";
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  std::string ignored;
  bool existed = false;
  // A null error pointer is allowed; the text then goes to a local string.
  return WriteAtomic(file, bytes, Publish::Replace, error ? *error : ignored, existed);
}

bool WriteNewFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error,
                        bool* existed) {
  std::string ignoredError;
  bool ignoredExisted = false;
  return WriteAtomic(file, bytes, Publish::CreateOnly, error ? *error : ignoredError,
                     existed ? *existed : ignoredExisted);
}
