/*
 * Turns a scene name into a path beside the preference store, and reads or replaces the file
 * there. An unusable name or a missing store yields an empty path, which Read answers with nullopt
 * and Write with false, so callers can chain the calls without testing the path between them.
 */
#include "ghosts/ghost_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/pref_key.h"
#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"

namespace fs = std::filesystem;

namespace GhostFiles {

fs::path Folder() {
  const fs::path store = PrefKeys::StoreFile();
  if (store.empty()) return {};
  return store.parent_path() / "ghosts";
}

fs::path For(std::string_view scene, std::string_view extension) {
  if (scene.empty() || scene.front() == '.') return {};
  // Path separators are not in the accepted set, so the name cannot lead out of the folder:
  // "level.2" passes, "a/b" gives an empty path.
  for (char c : scene) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return {};
  }
  const fs::path folder = Folder();
  if (folder.empty()) return {};
  return folder / (std::string(scene) + std::string(extension));
}

std::optional<std::string> Read(const fs::path& file, std::string_view what) {
  std::error_code ec;
  // The link itself is examined, not its target, so a symbolic link counts as not regular and is
  // refused below.
  const fs::file_status st = fs::symlink_status(file, ec);
  if (ec || st.type() == fs::file_type::not_found) return std::nullopt;
  if (st.type() != fs::file_type::regular) {
    Log::Warning(std::string(what) + " '" + file.string() + "' is not a plain file; it is ignored");
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    Log::Warning(std::string(what) + " '" + file.string() + "' is too large or unreadable; it is ignored");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that failed to open has its fail state set without end of file, so it is reported here
  // and does not pass for an empty one.
  if (!in && !in.eof()) {
    Log::Warning(std::string(what) + " '" + file.string() + "' cannot be read; it is ignored");
    return std::nullopt;
  }
  return bytes;
}

void Warn(const fs::path& file, std::string_view what, std::string_view why) {
  Log::Warning(std::string(what) + " '" + file.string() + "' is ignored: " + std::string(why));
}

bool Write(const fs::path& file, std::string_view bytes, std::string_view what) {
  // A store that does not save is no error, so this returns without a log line.
  if (file.empty() || !PrefKeys::StoreSaves()) return false;
  std::string error;
  if (!WriteFileAtomic(file, bytes, &error)) {
    Log::Warning("cannot save the " + std::string(what) + " '" + file.string() + "': " + error);
    return false;
  }
  return true;
}

}  // namespace GhostFiles
