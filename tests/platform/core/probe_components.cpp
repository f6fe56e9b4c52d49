/*
 * Holds the one journal shared by the whole test process, with exact-match lookups where a missing
 * line gives -1, and registers both probe types before returning the fixture path.
 */
#include "probe_components.h"

#include <algorithm>

std::vector<std::string>& Journal::Lines() {
  static std::vector<std::string> lines;
  return lines;
}
int Journal::Count(const std::string& line) {
  return static_cast<int>(std::count(Lines().begin(), Lines().end(), line));
}
int Journal::IndexOf(const std::string& line) {
  auto it = std::find(Lines().begin(), Lines().end(), line);
  return it == Lines().end() ? -1 : static_cast<int>(it - Lines().begin());
}

std::filesystem::path ProbeFixtures() {
  ComponentRegistry::Instance().Register<Probe>("Probe");
  ComponentRegistry::Instance().Register<DerivedProbe>("DerivedProbe");
  return std::filesystem::path(RUNCUBE_SOURCE_DIR) / "tests/platform/core/fixtures/data";
}
