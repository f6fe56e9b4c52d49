/*
 * Hands out a shared flock on a lock file. Acquire opens the file, identifies it by device and
 * inode, and returns the live lock this process already has for it, or else takes a new one and
 * records it in Held(). The last owner's release runs the destructor, which drops the record and
 * closes the descriptor. g_mutex guards the map in both places.
 */
#include "platform/prefs/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace {
// flock conflicts between two descriptors of one process too, so holders here share one.
std::mutex g_mutex;
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FileLock>>& Held() {
  static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FileLock>> held;
  return held;
}
}  // namespace

std::shared_ptr<FileLock> FileLock::Acquire(const std::filesystem::path& file, Outcome* outcome,
                                            std::string* error) {
  *outcome = Outcome::Failed;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot open the lock file '" + file.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "the lock file '" + file.string() + "' is not a regular file";
    ::close(fd);
    return nullptr;
  }
  // Held from lookup to insertion; otherwise two threads could both miss, and the second would
  // conflict with the first's flock.
  std::lock_guard<std::mutex> guard(g_mutex);
  auto& held = Held();
  const auto id = std::make_pair(st.st_dev, st.st_ino);
  if (auto it = held.find(id); it != held.end()) {
    // An expired entry yields null here and is overwritten further down.
    if (auto shared = it->second.lock()) {
      ::close(fd);
      *outcome = Outcome::Held;
      return shared;
    }
  }
  int rc = 0;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    // Saved because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      *outcome = Outcome::HeldElsewhere;
      return nullptr;
    }
    *error = "cannot lock '" + file.string() + "': " + std::strerror(err);
    return nullptr;
  }
  std::shared_ptr<FileLock> lock(new FileLock(fd, st.st_dev, st.st_ino));
  // The map keeps a weak pointer, so it never prolongs the lock.
  held[id] = lock;
  *outcome = Outcome::Held;
  return lock;
}

FileLock::~FileLock() {
  std::lock_guard<std::mutex> guard(g_mutex);
  auto& held = Held();
  // The owner count is already zero when the destructor runs, so this lock's own entry reads as
  // expired. A live entry is kept.
  if (auto it = held.find({device_, inode_}); it != held.end() && it->second.expired()) held.erase(it);
  // Closing the last descriptor releases the lock. The file stays: removing it would let two
  // processes lock two different files of the same name.
  ::close(fd_);
}
