#pragma once
// The player's saved preferences: int, float and string values by key, kept in one JSON file
// ({"int": {...}, "float": {...}, "string": {...}}). Each key holds exactly one type.
//
// Each save renames a new file over the old one, so two games saving to one file would undo each
// other's records. A store therefore locks "<file>.lock" from Open until it is destroyed or opens
// another file; a store of another process that finds it locked reads the file but never writes.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class FileLock;

class PrefsStore {
 public:
  // The value of `key` if it holds an int, else `def`.
  int GetInt(std::string_view key, int def = 0) const;
  // Stores an int under `key`, replacing a value of any type.
  void SetInt(std::string_view key, int value);
  // The value of `key` if it holds a float, else `def`.
  float GetFloat(std::string_view key, float def = 0) const;
  // Stores a float under `key`, replacing a value of any type.
  void SetFloat(std::string_view key, float value);
  // The value of `key` if it holds a string, else `def`.
  std::string GetString(std::string_view key, std::string def = "") const;
  // Stores a string under `key`, replacing a value of any type.
  void SetString(std::string_view key, std::string_view value);
  // Whether `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  // Removes `key` (nothing happens when it is absent).
  void DeleteKey(std::string_view key);
  // Removes every key.
  void DeleteAll();

  // Whether there are changes not yet written to File().
  bool Dirty() const { return dirty_; }
  // Switches to `file` (flushing unsaved changes first) and loads it. A missing file gives an empty
  // store. The file's lock is taken (directories are created for it); when another process holds
  // it, the store loads but saves nothing, with a warning. Bad entries are dropped with a warning
  // and the rest load; the first save then keeps the original file beside the store ("<file>.bak",
  // or a dated name when that exists). A file that is not a store at all (not JSON, not an object of
  // the three maps) is moved aside, logged, and the store starts empty. A path that is not a regular
  // file (a directory, a device, a FIFO, a symbolic link) or cannot be read is logged and left
  // alone: the store starts empty and does not save. Returns true only when the whole file loaded
  // or there was none.
  bool Open(const std::filesystem::path& file);
  // Writes the file if there are unsaved changes. On failure logs, stays dirty and returns false.
  bool Flush();
  // Writes the file now, atomically. On failure logs (once per cause), stays dirty and returns
  // false; while saving is off it returns false without a word.
  bool Save();
  // The file this store reads and writes (empty before Open).
  const std::filesystem::path& File() const { return file_; }
  // From now on changes stay in memory, for the reason given (a replay being watched keeps no
  // records); the file is left as it is.
  void StopSaving(std::string reason) { savingOff_ = std::move(reason); }
  // Why this store keeps its changes in memory only, or empty while it saves.
  const std::string& SavingOffReason() const { return savingOff_; }
  // Whether `file` can hold a store: absent, or a regular file that is not a symbolic link. Otherwise
  // fills `problem` ("is a directory", ...). Looks only; never opens the file.
  static bool CheckFile(const std::filesystem::path& file, std::string* problem);
  // $XDG_DATA_HOME/runcube/prefs.json, else $HOME/.local/share/runcube/prefs.json.
  static std::filesystem::path DefaultFile();

  // What reading a store's text found.
  struct ParseReport {
    // Whether the text is a store: a JSON object of the maps "int", "float" and "string". When not,
    // the store is left empty and `problem` says why.
    bool ok = false;
    std::string problem;
    // The entries left out, each described (`int "a": 1.5 is not a whole number`): a value that its
    // map's type cannot hold, or a key that stands in two maps (left out of both).
    std::vector<std::string> dropped;
  };
  // Replaces every value with those of `bytes`, a store file's text, keeping each good entry. Reads
  // no file, logs nothing and does not mark the store changed, so any bytes may be fed to it.
  ParseReport ParseText(std::string_view bytes);
  // The store as its file's text; ParseText of it gives the same values back.
  std::string ToText() const;

 private:
  using Value = std::variant<int, float, std::string>;
  void Put(std::string_view key, Value value);
  void MoveAside(const std::string& problem);
  void Refuse(const std::string& problem);
  bool KeepOriginal(std::string* error);
  bool TakeLock(std::string* error);
  void SweepStaleTemps();

  std::map<std::string, Value, std::less<>> values_;
  std::filesystem::path file_;
  std::shared_ptr<FileLock> lock_;
  bool dirty_ = false;
  // Set when the file must not be written: it is not ours to replace, or is bad and could not be
  // moved aside.
  std::string savingOff_;
  // The text of a file that lost bad entries on loading, to be copied aside before the first save
  // writes without them, and the time stamp of the dated name used when "<file>.bak" exists.
  std::optional<std::string> original_;
  std::string originalStamp_;
  // The last save error, so a failure retried every frame is logged once.
  std::string lastError_;
};
