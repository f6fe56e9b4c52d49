#pragma once
// An exclusive advisory lock (flock) on a lock file, held while any owner keeps it. Holders in one
// process that name the same lock file share one lock; another process cannot take it meanwhile.
#include <filesystem>
#include <memory>
#include <string>

class FileLock {
 public:
  enum class Outcome { Held, HeldElsewhere, Failed };

  // Opens or creates `file` (never through a symbolic link) and locks it without waiting. Returns
  // nullptr when another process holds it (`HeldElsewhere`) or it cannot be made (`Failed`, with
  // `error` set).
  static std::shared_ptr<FileLock> Acquire(const std::filesystem::path& file, Outcome* outcome, std::string* error);

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  FileLock(int fd, dev_t device, ino_t inode) : fd_(fd), device_(device), inode_(inode) {}
  int fd_;
  dev_t device_;
  ino_t inode_;
};
