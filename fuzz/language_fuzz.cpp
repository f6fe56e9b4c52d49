// Language and hidden-UI files: any text reads to entries whose keys hold no line break, with
// at most one entry per line read.
#include <map>

#include "fuzz_support.h"
#include "localisation/language_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = LanguageFileLines(AsText(data, size));
  std::map<std::string, std::string> entries;
  const std::size_t added = ReadLanguageEntries(lines, "Language/PC/fuzz", entries);
  FUZZ_REQUIRE(added == entries.size());
  FUZZ_REQUIRE(added <= lines.size());
  for (const auto& [key, value] : entries) {
    FUZZ_REQUIRE(key.find_first_of("\r\n|") == std::string::npos);
    FUZZ_REQUIRE(value.find_first_of("\r\n|") == std::string::npos);
  }
  return 0;
}
