/*
 * Keeps typed preference values in memory and mirrors them to one JSON file. Open takes the file's
 * lock, reads the bytes and hands them to ParseText, which fills values_; the setters and deletes
 * change that map and raise dirty_; Flush passes a dirty store to Save, which writes ToText's
 * output over the file. A non-empty savingOff_ makes Save give up silently, and Open clears it
 * when it switches files. When loading dropped entries, original_ holds the old text until
 * KeepOriginal has copied it, which has to happen before the file is replaced.
 */
#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/file_lock.h"

namespace {
using Json = nlohmann::json;

// JSON has no infinities or NaN, so those floats are stored as these strings.
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";
constexpr const char* kNan = "nan";

// NaN and infinity are tested first because they have to leave as strings; FloatFromJson turns the
// same three strings back into floats.
Json FloatToJson(float f) {
  if (std::isnan(f)) return kNan;
  if (std::isinf(f)) return f > 0 ? kInf : kNegInf;
  // Every float is exactly a double, and doubles are printed with round-trip precision.
  return static_cast<double>(f);
}

// JSON text for a bad value in a log line: short, and never a walk through a deep array.
std::string Shown(const Json& j) {
  if (j.is_array()) return "an array";
  if (j.is_object()) return "an object";
  // The replace handler keeps dump from throwing on bad UTF-8, so describing a bad value cannot
  // itself fail. Longer text is cut to 37 characters plus three dots, 40 in all.
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// The float in `j`, or why it cannot be one.
std::variant<float, std::string> FloatFromJson(const Json& j) {
  if (j.is_number()) {
    double d = j.get<double>();
    // The range is checked while the value is still a double, because narrowing an out-of-range
    // double to float is undefined. 1e39, for example, is a fine double but lies above the largest
    // float, about 3.4e38, so it is reported and not turned into infinity.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      return Shown(j) + " is beyond the float range";
    }
    return static_cast<float>(d);
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == kInf) return std::numeric_limits<float>::infinity();
    if (s == kNegInf) return -std::numeric_limits<float>::infinity();
    if (s == kNan) return std::numeric_limits<float>::quiet_NaN();
  }
  return Shown(j) + " is not a number";
}

// The int in `j`, or why it cannot be one. A whole number written with a point is fine.
std::variant<int, std::string> IntFromJson(const Json& j) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  const std::string outOfRange = Shown(j) + " is outside the 32-bit range";
  // The unsigned test has to come first, since is_number_integer is also true for unsigned
  // numbers. Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the
  // range check. Here 3000000000 is compared unsigned with 2147483647 and refused.
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMax)) return outOfRange;
    return static_cast<int>(v);
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < kMin || v > kMax) return outOfRange;
    return static_cast<int>(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Comparing with trunc lets 3.0 through as 3 and refuses 1.5. The range test then comes before
    // the cast, because casting a double that does not fit an int is undefined.
    if (!std::isfinite(d) || d != std::trunc(d)) return Shown(j) + " is not a whole number";
    if (d < kMin || d > kMax) return outOfRange;
    return static_cast<int>(d);
  }
  return Shown(j) + " is not a number";
}

// A key as it appears in the file, quoted, for a log line.
std::string Quoted(const std::string& key) {
  std::string text = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
  // 56 characters, three dots and a new closing quote make 60, so a shortened key still looks
  // quoted.
  if (text.size() > 60) text = text.substr(0, 56) + "...\"";
  return text;
}

// Why a file of this mode cannot be a store, or empty for a regular file.
std::string NotRegularReason(mode_t mode) {
  // The empty string doubles as the success value: CheckFile returns whether the reason is empty.
  if (S_ISREG(mode)) return "";
  if (S_ISLNK(mode)) return "is a symbolic link (links are not followed; name the file itself)";
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

// ENOTDIR means that something along the path is not a directory, so no file can exist there
// either. Both cases count as a missing file, not as an error.
bool IsAbsent(int err) { return err == ENOENT || err == ENOTDIR; }

// Open treats these differently: Absent is a normal empty start, Read goes on to parsing, and the
// other two switch saving off through Refuse.
enum class ReadResult { Absent, Read, NotRegular, Failed };

// Reads the regular file at `file` without following a link or waiting on a pipe, and checks what
// was opened, since the path may have changed since it was looked at.
ReadResult ReadRegularFile(const std::filesystem::path& file, std::string* text, std::string* problem) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (IsAbsent(errno)) return ReadResult::Absent;
    // With O_NOFOLLOW, a symbolic link as the last part of the path makes open fail with ELOOP, so
    // it is reported in the same words CheckFile uses for a link.
    if (errno == ELOOP) {
      *problem = NotRegularReason(S_IFLNK);
      return ReadResult::NotRegular;
    }
    *problem = std::string("cannot be read: ") + std::strerror(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  ReadResult result = ReadResult::Read;
  // fstat looks at the opened descriptor and not at the path, so a file swapped in between cannot
  // slip past the check.
  if (::fstat(fd, &st) != 0) {
    *problem = std::string("cannot be read: ") + std::strerror(errno);
    result = ReadResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    *problem = NotRegularReason(st.st_mode);
    result = ReadResult::NotRegular;
  }
  char buf[65536];
  // Reads up to 64 KiB at a time until end of file. A read interrupted by a signal (EINTR) matches
  // no branch and is simply tried again. After a real error `text` may hold part of the file, so
  // it is only usable when the result is Read.
  while (result == ReadResult::Read) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      text->append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      *problem = std::string("cannot be read: ") + std::strerror(errno);
      result = ReadResult::Failed;
    }
  }
  ::close(fd);
  return result;
}

// Equal including the exact float bits, so re-setting the same value does not mark the store dirty
// while -0 vs 0 or a different NaN still does.
bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
  // A change of type is a change of value: int 1 and float 1 differ, because they are saved in
  // different maps.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    // With == a NaN would never equal itself, so setting NaN every frame would cause a save every
    // frame, while 0 and -0 would count as equal and the new sign would be lost.
    return std::memcmp(fa, &fb, sizeof(float)) == 0;
  }
  return a == b;
}
}  // namespace

// values_ compares with std::less<>, so the string_view is looked up without building a
// std::string. A key that holds another type gives `def`; nothing is converted, so a stored float
// 2 is not returned as int 2.
int PrefsStore::GetInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// An absent key returns before dirty_ is set, so deleting it does not cause a write at the next
// Flush.
void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// All three setters end here. A new key or a different value marks the store dirty; an equal value
// returns early, so code may set the same preference every frame without causing disk writes.
void PrefsStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (!SameValue(it->second, value)) {
    it->second = std::move(value);
  } else {
    return;
  }
  dirty_ = true;
}

std::filesystem::path PrefsStore::DefaultFile() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // XDG says a relative value is invalid and must be ignored.
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "runcube" / "prefs.json";
  // An unset or empty HOME falls back to the current directory, giving
  // ./.local/share/runcube/prefs.json.
  const char* home = std::getenv("HOME");
  std::filesystem::path base = (home && home[0]) ? std::filesystem::path(home) : ".";
  return base / ".local" / "share" / "runcube" / "prefs.json";
}

bool PrefsStore::CheckFile(const std::filesystem::path& file, std::string* problem) {
  struct stat st {};
  // lstat examines a link itself where stat would examine its target, which is what lets
  // NotRegularReason recognise a link.
  if (::lstat(file.c_str(), &st) != 0) {
    if (IsAbsent(errno)) return true;
    *problem = std::string("cannot be examined: ") + std::strerror(errno);
    return false;
  }
  *problem = NotRegularReason(st.st_mode);
  return problem->empty();
}

bool PrefsStore::Open(const std::filesystem::path& file) {
  // The flush has to come first, while file_, lock_ and values_ still belong to the old file. The
  // lock is then dropped before TakeLock runs below, because TakeLock returns at once when lock_
  // is set and would leave the new file unlocked.
  if (!file_.empty()) Flush();
  lock_.reset();
  values_.clear();
  dirty_ = false;
  savingOff_.clear();
  original_.reset();
  lastError_.clear();
  file_ = file;

  // Whatever stands at a path that is not a plain file belongs to someone else: never touch it.
  std::string problem;
  if (!CheckFile(file_, &problem)) {
    Refuse(problem);
    return false;
  }
  // Without the lock (say the folder cannot be created yet) the store still reads; the next save
  // tries again.
  std::string lockError;
  // Sweeping is only right while holding the lock; otherwise the temporary files could belong to a
  // save in progress. If another process holds the lock, TakeLock has set savingOff_ and loading
  // continues read-only.
  if (TakeLock(&lockError)) SweepStaleTemps();
  std::string text;
  switch (ReadRegularFile(file_, &text, &problem)) {
    case ReadResult::Absent:
      Log::Info("Prefs: no file at '" + file_.string() + "', starting empty");
      return true;
    case ReadResult::NotRegular:
    case ReadResult::Failed:
      Refuse(problem);
      return false;
    case ReadResult::Read:
      break;
  }
  const ParseReport report = ParseText(text);
  if (!report.ok) {
    // savingOff_ was cleared above and Refuse returns from Open, so a reason set at this point
    // comes from TakeLock: another process holds the lock, and moving the file is left to it.
    if (savingOff_.empty()) {
      MoveAside(report.problem);
    } else {
      Log::Error("Prefs: '" + file_.string() + "' is unusable (" + report.problem +
                 "); the game using it will move it aside, this one starts empty");
    }
    return false;
  }
  Log::Info("Prefs: loaded " + std::to_string(values_.size()) + " keys from '" + file_.string() + "'");
  if (report.dropped.empty()) return true;

  // The log names at most 20 entries: with 23 dropped, 20 are listed, followed by "and 3 more".
  constexpr std::size_t kNamed = 20;
  std::string named;
  for (std::size_t i = 0; i < report.dropped.size() && i < kNamed; ++i) {
    named += (i ? "; " : "") + report.dropped[i];
  }
  if (report.dropped.size() > kNamed) named += "; and " + std::to_string(report.dropped.size() - kNamed) + " more";
  Log::Warning("Prefs: left out " + std::to_string(report.dropped.size()) + " bad entries of '" + file_.string() +
               "' and kept the rest: " + named + ". The file is copied aside before it is saved without them");
  // Keeping the text does not set dirty_, so the file stays as it is until a value changes or Save
  // is called directly. The time stamp is taken now, so the dated copy carries the time of loading
  // and not of saving.
  original_ = std::move(text);
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  originalStamp_ = stamp;
  return false;
}

// Leaves values_ empty and sets savingOff_, after which Save returns false without logging again.
void PrefsStore::Refuse(const std::string& problem) {
  savingOff_ = "'" + file_.string() + "' " + problem;
  Log::Error("Prefs: '" + file_.string() + "' " + problem +
             "; starting empty and neither reading nor writing it");
}

// Works in two passes. The first checks the sections and notes where each key occurs; the second
// converts and stores. As nothing is stored before the first pass succeeds, a refused text leaves
// the store empty. A section may be missing, so "{}" is a valid empty store.
PrefsStore::ParseReport PrefsStore::ParseText(std::string_view bytes) {
  ParseReport report;
  values_.clear();
  const Json root = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    report.problem = "not valid JSON";
    return report;
  }
  if (!root.is_object()) {
    report.problem = "top level is not an object";
    return report;
  }
  // Which maps each key stands in; one standing in two is ambiguous and left out of both.
  std::map<std::string, std::vector<std::string>, std::less<>> mapsOf;
  for (const auto& [section, map] : root.items()) {
    if (section != "int" && section != "float" && section != "string") {
      report.problem = "unknown section " + Quoted(section);
      return report;
    }
    if (!map.is_object()) {
      report.problem = "section '" + section + "' is not an object";
      return report;
    }
    for (const auto& [key, j] : map.items()) mapsOf[key].push_back(section);
  }
  for (const auto& [section, map] : root.items()) {
    for (const auto& [key, j] : map.items()) {
      const auto& maps = mapsOf.find(key)->second;
      if (maps.size() > 1) {
        // Each map holding the key reaches this point, but only the first one reports it, so an
        // ambiguous key gives one entry in `dropped`. Sections come in sorted order: a key in
        // "int" and "float" is reported while walking "float".
        if (maps.front() == section) {
          report.dropped.push_back(Quoted(key) + (maps.size() == 2 ? " is in both \"" + maps[0] + "\" and \"" +
                                                                           maps[1] + "\""
                                                                     : " is in all three maps"));
        }
        continue;
      }
      // Holds either the value or the reason it was refused. A bare std::string selects the
      // reason, so a good string has to be wrapped in Value first, or it would be reported as an
      // error.
      std::variant<Value, std::string> value;
      if (section == "int") {
        auto v = IntFromJson(j);
        if (const int* i = std::get_if<int>(&v)) value = Value(*i);
        else value = std::get<std::string>(v);
      } else if (section == "float") {
        auto v = FloatFromJson(j);
        if (const float* f = std::get_if<float>(&v)) value = Value(*f);
        else value = std::get<std::string>(v);
      } else if (j.is_string()) {
        value = Value(j.get<std::string>());
      } else {
        value = Shown(j) + " is not a string";
      }
      if (const std::string* why = std::get_if<std::string>(&value)) {
        report.dropped.push_back(section + " " + Quoted(key) + ": " + *why);
      } else {
        values_.emplace(key, std::get<Value>(std::move(value)));
      }
    }
  }
  report.ok = true;
  return report;
}

std::string PrefsStore::ToText() const {
  // The three maps are created up front, so an empty store still writes all of them. A float is
  // written as its exact double: 0.1f appears as 0.10000000149011612 and narrows back to the same
  // float.
  Json root = {{"int", Json::object()}, {"float", Json::object()}, {"string", Json::object()}};
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) root["int"][key] = *i;
    else if (const float* f = std::get_if<float>(&value)) root["float"][key] = FloatToJson(*f);
    else root["string"][key] = std::get<std::string>(value);
  }
  // Bad UTF-8 handed to SetString becomes U+FFFD rather than making the file unwritable.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void PrefsStore::MoveAside(const std::string& problem) {
  const std::string base = file_.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  std::filesystem::path aside = base;
  std::error_code ec;
  // rename would replace an existing file, so suffixes -1, -2 and so on are tried until a name is
  // free. symlink_status does not follow links, so a dangling link also counts as taken.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // The bad file is still in place, so saving is switched off to keep the next save from
    // overwriting it. After a successful move savingOff_ stays empty and the next save creates a
    // fresh file.
    savingOff_ = "'" + file_.string() + "' is unusable and could not be moved aside";
    Log::Error("Prefs: '" + file_.string() + "' is unusable (" + problem +
               ") and could not be moved to '" + aside.string() + "' (" + ec.message() +
               "); starting empty and not saving over it");
    return;
  }
  Log::Error("Prefs: '" + file_.string() + "' is unusable (" + problem + "); moved it to '" +
             aside.string() + "' and starting empty");
}

bool PrefsStore::TakeLock(std::string* error) {
  // Open and each Save call this, so a lock already held is simply confirmed.
  if (lock_) return true;
  const std::filesystem::path lockFile = file_.string() + ".lock";
  std::error_code ec;
  // The lock file lies beside the store, so the folder has to exist first. An error here is not
  // examined, because acquiring the lock then fails and reports through `error`.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  FileLock::Outcome outcome = FileLock::Outcome::Failed;
  lock_ = FileLock::Acquire(lockFile, &outcome, error);
  if (lock_) return true;
  // Only a lock held elsewhere switches saving off until the next Open. Other failures leave
  // savingOff_ alone, so a later Save tries again.
  if (outcome == FileLock::Outcome::HeldElsewhere) {
    savingOff_ = "another runcube is using '" + file_.string() + "' (it holds '" + lockFile.string() + "')";
    Log::Warning("Prefs: " + savingOff_ + "; this one reads it but will not save preferences");
  }
  return false;
}

void PrefsStore::SweepStaleTemps() {
  // Temporary files left by a write that was killed halfway; the real file is still intact. Only
  // the holder of the lock writes them, so while it is held none is in flight.
  std::error_code ec;
  std::filesystem::path dir = file_.parent_path();
  // A bare file name has an empty parent path, which cannot be listed, so the current directory
  // stands in for it.
  if (dir.empty()) dir = ".";
  const std::string prefix = AtomicTempPrefix(file_);
  const std::string backupPrefix = "." + file_.filename().string() + ".bak";
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Copies made by KeepOriginal have varying names, so their temporaries are matched by both
    // parts: for prefs.json, ".prefs.json.bak-2.tmp-17" goes, while the finished "prefs.json.bak"
    // has no leading dot and stays.
    const bool backupTemp = name.rfind(backupPrefix, 0) == 0 && name.find(".tmp-") != std::string::npos;
    if (name.rfind(prefix, 0) == 0 || backupTemp) {
      // Removal has its own error code; sharing `ec` would end the loop at the first file that
      // cannot be deleted.
      std::error_code rm;
      std::filesystem::remove(it->path(), rm);
      if (!rm) Log::Info("Prefs: removed stale temporary file '" + it->path().string() + "'");
    }
  }
}

bool PrefsStore::KeepOriginal(std::string* error) {
  if (!original_) return true;
  const std::string base = file_.string() + ".bak";
  for (int n = 0; n < 100; ++n) {
    std::string name = base;
    if (n > 0) name += "-" + originalStamp_;
    if (n > 1) name += "-" + std::to_string(n);
    bool existed = false;
    if (WriteNewFileAtomic(name, *original_, error, &existed)) {
      Log::Warning("Prefs: kept the file as it was, bad entries included, in '" + name + "'");
      // Forgetting the text makes this a one-time step: later saves, including a retry after the
      // main write failed, make no second copy.
      original_.reset();
      return true;
    }
    if (!existed) {
      *error = "cannot keep a copy of the file before leaving out its bad entries: " + *error;
      return false;
    }
  }
  *error = "cannot keep a copy of the file before leaving out its bad entries: every name for it is taken";
  return false;
}

// A store without changes reports success even while saving is off, because nothing is waiting to
// be written.
bool PrefsStore::Flush() { return dirty_ ? Save() : true; }

bool PrefsStore::Save() {
  std::string error;
  if (file_.empty()) {
    error = "no file opened";
  } else if (!savingOff_.empty()) {
    return false;  // logged when the file was opened
  } else if (!TakeLock(&error)) {
    if (!savingOff_.empty()) return false;  // TakeLock said so
  } else {
    std::string text;
    try {
      text = ToText();
    } catch (const std::exception& e) {
      error = e.what();
    }
    // The order matters: && stops at the first failure, so the file is replaced only once its text
    // was built and any original was copied.
    if (error.empty() && KeepOriginal(&error) && WriteFileAtomic(file_, text, &error)) {
      if (!lastError_.empty()) Log::Info("Prefs: saved '" + file_.string() + "' again");
      lastError_.clear();
      // Cleared only after the write succeeded; on failure the store stays dirty and the next
      // Flush tries again.
      dirty_ = false;
      return true;
    }
  }
  // Flush retries every frame; repeat the error only when it changes.
  if (error != lastError_) Log::Error("Prefs: saving '" + file_.string() + "' failed: " + error);
  lastError_ = error;
  return false;
}
