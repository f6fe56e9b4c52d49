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

RUNCUBE_REGISTER_COMPONENT(Probe);
RUNCUBE_REGISTER_COMPONENT(DerivedProbe);
