// The preference file: any file opens (a bad one is moved aside and the store starts empty), and
// what the store saves reads back to a store that saves the very same text.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz_support.h"
#include "platform/prefs/prefs_store.h"

namespace {
std::filesystem::path g_dir;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  std::string tmpl = (std::filesystem::temp_directory_path() / "runcube-fuzz-prefs-XXXXXX").string();
  g_dir = mkdtemp(tmpl.data());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(g_dir, ec)) std::filesystem::remove_all(e.path(), ec);
  const std::filesystem::path file = g_dir / "prefs.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::string saved;
  {
    // Closed before the second store opens the file, as a game run and the next one would.
    PrefsStore first;
    first.Open(file);
    FUZZ_REQUIRE(first.Save());
    saved = ReadAll(file);
  }
  PrefsStore second;
  FUZZ_REQUIRE(second.Open(file));
  FUZZ_REQUIRE(second.Save());
  FUZZ_REQUIRE(ReadAll(file) == saved);
  return 0;
}
