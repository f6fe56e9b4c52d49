/*
 * Turns one named look from a JSON resource into a LookSettings. Load fetches the text and hands
 * it to Parse, which finds the entry under "looks" and reads it section by section through a
 * Reader. Missing text, bad JSON or an absent look gives nullopt, while a bad field only logs a
 * warning and keeps its default, so one mistake does not cost the level its whole look.
 */
#include "platform/render/look_settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
// Each method leaves out untouched when the key is absent, without a warning, or when the value is
// unusable, with one. Callers therefore pass fields that already hold their defaults.
struct Reader {
  std::string where;
  void Warn(const std::string& field, const char* want) const {
    Log::Warning("Looks: \"" + field + "\" in " + where + " is not " + want + "; using the default");
  }
  void Number(const nlohmann::json& j, const char* key, float& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number()) out = it->get<float>();
    else Warn(key, "a number");
  }
  void Int(const nlohmann::json& j, const char* key, int& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The range is tested as long long before narrowing to int. A value written 3.0 is a float in
    // JSON and is refused.
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 100000) out = it->get<int>();
    else Warn(key, "a whole number from 0 to 100000");
  }
  void Colour(const nlohmann::json& j, const char* key, Color& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array() || it->size() < 3 || it->size() > 4) return Warn(key, "a colour [r, g, b(, a)]");
    // Channels gather here and reach out only once all have passed, so a bad third channel cannot
    // leave a half-changed colour. With three channels alpha stays 1: [0.2, 0.4, 0.6] gives (0.2,
    // 0.4, 0.6, 1).
    float v[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_number()) return Warn(key, "a colour [r, g, b(, a)]");
      v[i] = (*it)[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
  }
  void Range(const nlohmann::json& j, const char* key, Vector2& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Equal ends are allowed: [5, 5] passes, [9, 3] is refused. The size test must come first, as
    // the later ones index both elements.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        (*it)[0].get<float>() > (*it)[1].get<float>())
      return Warn(key, "a range [low, high]");
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  }
};
}  // namespace

std::optional<LookSettings> LookSettings::Load(std::string_view key, std::string_view resourcePath) {
  const std::optional<std::string> text = Resources::LoadText(resourcePath);
  if (!text) {
    Log::Warning("Looks: settings " + std::string(resourcePath) + " not found; the level keeps its plain look");
    return std::nullopt;
  }
  return Parse(*text, key, resourcePath);
}

std::optional<LookSettings> LookSettings::Parse(std::string_view text, std::string_view key, std::string_view source) {
  nlohmann::json j;
  std::string error;
  // Text that parses but holds, say, a list at the top also fails here; the bracketed detail is
  // added only if error has text.
  if (!ParseJsonText(text, j, error) || !j.is_object()) {
    Log::Warning("Looks: " + std::string(source) + " is not a JSON object" + (error.empty() ? "" : " (" + error + ")") +
                 "; the level keeps its plain look");
    return std::nullopt;
  }
  // Points into j rather than copying, so j must outlive it.
  const nlohmann::json* look = nullptr;
  if (auto looks = j.find("looks"); looks != j.end() && looks->is_object())
    if (auto it = looks->find(std::string(key)); it != looks->end() && it->is_object()) look = &*it;
  if (!look) {
    Log::Warning("Looks: no look \"" + std::string(key) + "\" in " + std::string(source) + "; the level keeps its plain look");
    return std::nullopt;
  }
  LookSettings s;
  s.key = key;
  const Reader r{std::string(source) + " (look " + std::string(key) + ")"};
  // The seed sits at the top of the file, beside "looks", so all looks in it share one. Negative
  // and fractional numbers are refused.
  if (auto seed = j.find("seed"); seed != j.end()) {
    if (seed->is_number_unsigned()) s.seed = seed->get<unsigned>();
    else r.Warn("seed", "a whole number");
  }
  const nlohmann::json& l = *look;
  if (auto sky = l.find("sky"); sky != l.end()) {
    // With "keep" the sky colours stay at their defaults and only the flag is set.
    if (sky->is_string() && *sky == "keep") {
      s.sky.keep = true;
    } else if (sky->is_object()) {
      r.Colour(*sky, "zenith", s.sky.zenith);
      r.Colour(*sky, "horizon", s.sky.horizon);
      r.Colour(*sky, "ground", s.sky.ground);
      r.Colour(*sky, "sun", s.sky.sun);
      r.Colour(*sky, "clouds", s.sky.clouds);
    } else {
      r.Warn("sky", "an object or \"keep\"");
    }
  }
  r.Colour(l, "ambientSky", s.ambientSky);
  r.Colour(l, "ambientGround", s.ambientGround);
  r.Colour(l, "haze", s.haze);
  r.Range(l, "hazeRange", s.hazeRange);
  if (auto fog = l.find("fog"); fog != l.end()) {
    if (fog->is_object()) {
      // An object is enough to turn fog on, even an empty one, provided the distances pass the
      // check below.
      s.fog.on = true;
      r.Colour(*fog, "color", s.fog.color);
      r.Number(*fog, "start", s.fog.start);
      r.Number(*fog, "end", s.fog.end);
      r.Number(*fog, "density", s.fog.density);
      // Compares the final values, so a file giving only "start" is checked against the default
      // end. Failure resets the whole fog, including the colour and density just read.
      if (s.fog.end <= s.fog.start) {
        r.Warn("fog", "a fog that ends after it starts");
        s.fog = FogLook{};
      }
    } else {
      r.Warn("fog", "an object");
    }
  }
  if (auto layers = l.find("scenery"); layers != l.end()) {
    if (!layers->is_array()) {
      r.Warn("scenery", "a list");
      // Everything read so far is still returned, just without scenery.
      return s;
    }
    for (const nlohmann::json& e : *layers) {
      if (!e.is_object()) {
        r.Warn("scenery", "a list of objects");
        continue;
      }
      SceneryLayer layer;
      const std::string shape = e.value("shape", std::string());
      if (shape == "pillars") layer.shape = SceneryShape::Pillars;
      else if (shape == "islands") layer.shape = SceneryShape::Islands;
      else if (shape == "silhouettes") layer.shape = SceneryShape::Silhouettes;
      else if (shape == "planets") layer.shape = SceneryShape::Planets;
      else {
        // An unknown or absent shape drops only this layer; later entries are still read. A bad
        // number further down keeps the layer with that field's default.
        r.Warn("shape", "pillars, islands, silhouettes or planets; the layer is left out");
        continue;
      }
      r.Int(e, "count", layer.count);
      r.Colour(e, "color", layer.color);
      r.Number(e, "tint", layer.tint);
      r.Range(e, "distance", layer.distance);
      r.Range(e, "size", layer.size);
      r.Range(e, "height", layer.height);
      r.Number(e, "emission", layer.emission);
      s.scenery.push_back(layer);
    }
  }
  return s;
}
