#pragma once
// Where ghosts and death marks are kept: "ghosts/" beside the preference file, one file per scene
// ("ghosts/<scene>.ghost", "ghosts/<scene>.deaths"). Reads and writes log what went wrong and never
// stop the level.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace GhostFiles {
// The ghosts folder beside the preference file; empty when there is no store.
std::filesystem::path Folder();
// The file of `scene` with `extension` in Folder(); empty when there is no store or the scene's name
// cannot be a file name (it must be letters, digits, '_', '-' or '.' and not start with '.').
std::filesystem::path For(std::string_view scene, std::string_view extension);
// The bytes of `file`: nullopt when it is absent (silently), or not a plain file, too large or
// unreadable (with a warning naming `what`).
std::optional<std::string> Read(const std::filesystem::path& file, std::string_view what);
// Replaces `file` atomically with `bytes`, only while the preference store saves; false, logged,
// when it cannot.
bool Write(const std::filesystem::path& file, std::string_view bytes, std::string_view what);
// "<what> '<file>' is ignored: <why>".
void Warn(const std::filesystem::path& file, std::string_view what, std::string_view why);
// Reads `scene`'s file with `extension` and decodes it with `decode(bytes, out, &problem)`: true
// when it holds `scene`'s data; a file that does not decode or is another scene's is ignored with a
// warning naming `what`, and `out` is left as it was.
template <class T, class Decode>
bool Load(std::string_view scene, std::string_view extension, std::string_view what, Decode decode, T& out) {
  const std::filesystem::path file = For(scene, extension);
  const std::optional<std::string> bytes = Read(file, what);
  if (!bytes) return false;
  std::string problem;
  T read;
  if (!decode(*bytes, read, &problem)) {
    Warn(file, what, problem);
    return false;
  }
  if (read.scene != scene) {
    Warn(file, what, "it is of the scene '" + read.scene + "'");
    return false;
  }
  out = std::move(read);
  return true;
}
// Larger files are refused unread.
inline constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
}  // namespace GhostFiles
