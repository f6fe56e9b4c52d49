// Rules of the game's sources that the compiler does not see.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kSrc = fs::path(RUNCUBE_SOURCE_DIR) / "src";

std::vector<fs::path> SourcesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
  }
  return files;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The level core reaches the subsystems to come only through its listener slots and the table of
// optional components, never by their headers: their folders, and the files of the phone controls
// and tutorials wherever those land.
TEST(SourceRulesTest, TheLevelCoreIncludesNoSubsystemToCome) {
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  const std::regex toCome(
      R"(^(skills|space|portals|menu|settings|ads|tutorials|phone_controls)/|/(player_movement_mobile|mobile_panel|[a-z_]*tutorial)[a-z_]*\.h$)");
  const std::vector<fs::path> files = SourcesUnder(kSrc / "core");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    for (const std::string& line : Lines(file)) {
      std::smatch m;
      if (std::regex_search(line, m, include) && std::regex_search(m[1].str(), toCome)) {
        ADD_FAILURE() << fs::relative(file, kSrc).string() << " includes " << m[1];
      }
    }
  }
}

// Preferences are read and written through the typed keys only (core/pref_keys.h).
TEST(SourceRulesTest, GameplayCodeReachesThePreferenceStoreThroughTheTypedKeysOnly) {
  for (const fs::path& file : SourcesUnder(kSrc)) {
    const std::string relative = fs::relative(file, kSrc).generic_string();
    if (relative.starts_with("platform/") || relative.starts_with("app/") || relative == "core/pref_key.h") continue;
    const std::vector<std::string> lines = Lines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find("Prefs::") != std::string::npos) ADD_FAILURE() << relative << ":" << i + 1 << ": " << lines[i];
    }
  }
}

}  // namespace
