#pragma once
// Read-only game data under one root folder (data/ by default). Resource paths are relative and
// have no extension ("Language/PC/english"); they can never reach a file outside the root.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Resources {
 public:
  // Sets the data root and clears the cache.
  static void SetRoot(std::filesystem::path root);
  // The data root as set (default "data").
  static const std::filesystem::path& Root();

  // The file root/path+ext for the first extension that names a regular file ("" means the exact
  // name). Refuses (logs an error, nullopt) absolute paths, "..", backslashes and anything whose
  // real location, symlinks followed, is outside the root. A plain miss returns nullopt silently.
  static std::optional<std::filesystem::path> Resolve(
      std::string_view path, std::initializer_list<std::string_view> extensions);

  // The text of `path` (.txt, .json, .bytes, then exact), without a UTF-8 byte-order mark. Cached.
  static std::optional<std::string> LoadText(std::string_view path);
  // The bytes of `path` (.bytes, .txt, then exact). Cached.
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  // Forgets every cached load, so the next one reads the disk again.
  static void ClearCache();

  // The whole file as is (no BOM stripping), or nullopt with an error logged.
  static std::optional<std::string> ReadFileText(const std::filesystem::path& file);
};
