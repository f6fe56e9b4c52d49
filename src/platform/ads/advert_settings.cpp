/*
 * Builds the advert settings from defaults and lets the JSON resource override them key by key. A
 * missing resource, or text that is not a JSON object, returns the defaults whole, while one bad
 * value costs only its own field.
 */
#include "platform/ads/advert_settings.h"

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out, std::string_view path) {
  // An absent key is silent, since leaving a setting out is allowed.
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    // A failed conversion throws before the assignment, so out keeps its default.
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    Log::Warning("Adverts: \"" + std::string(key) + "\" in " + std::string(path) + " has the wrong type; using the default");
  }
}
}  // namespace

AdvertSettings AdvertSettings::Load(std::string_view resourcePath) {
  AdvertSettings s;
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  if (!text) {
    Log::Warning("Adverts: settings " + std::string(resourcePath) + " not found; adverts have no game identifier");
    return s;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("Adverts: settings " + std::string(resourcePath) + " is not a JSON object; using defaults");
    return s;
  }
  Read(j, "gameId", s.gameId, resourcePath);
  Read(j, "testMode", s.testMode, resourcePath);
  Read(j, "houseAdvertSeconds", s.houseAdvertSeconds, resourcePath);
  Read(j, "skippableAfterSeconds", s.skippableAfterSeconds, resourcePath);
  if (auto words = j.find("houseAdvert"); words != j.end() && words->is_object()) {
    HouseAdvertTexts& t = s.houseAdvert;
    for (auto [key, field] : {std::pair{"title", &t.title}, {"body", &t.body}, {"badge", &t.badge},
                              {"rewardIn", &t.rewardIn}, {"skipIn", &t.skipIn}, {"skip", &t.skip},
                              {"banner", &t.banner}}) {
      Read(*words, key, *field, resourcePath);
    }
  }
  return s;
}
