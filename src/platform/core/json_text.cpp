#include "platform/core/json_text.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
struct Refused {
  std::string message;
};
}  // namespace

bool ParseJsonText(std::string_view text, json& out, std::string& error) {
  // Keys seen in each open object, innermost last.
  std::vector<std::set<std::string, std::less<>>> open;
  auto check = [&](int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxJsonDepth) throw Refused{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        if (event == json::parse_event_t::object_start) open.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!open.empty()) open.pop_back();
        break;
      case json::parse_event_t::key:
        if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second)
          throw Refused{"duplicate key '" + parsed.get<std::string>() + "'"};
        break;
      default:
        break;
    }
    return true;
  };
  try {
    out = json::parse(text.begin(), text.end(), check);
    return true;
  } catch (const Refused& r) {
    error = r.message;
  } catch (const json::exception& e) {
    error = e.what();
  }
  out = json();
  return false;
}
