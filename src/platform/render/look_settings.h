#pragma once
// How a group of levels looks, read from a settings resource such as "Settings/looks"
// (data/Settings/looks.json): {"seed": 1, "looks": {"<key>": {...}}} where each look has
//   "sky": {"zenith", "horizon", "ground", "sun", "clouds"} colours (RGBA 0..1; the clouds' alpha
//          is their cover), or "keep" to leave a sky the level brings (the space courses' stars);
//   "ambientSky", "ambientGround": the ambient light from above and below (RGBA);
//   "haze": the colour scenery fades to with distance (alpha: how far it goes; default the sky's
//          horizon at 0.85), "hazeRange": [start, end] distances of the fade;
//   "fog": {"color": RGBA (default the sky's horizon, else the haze), "start", "end", "density"}:
//          distance fog over the screen cameras' images; the far plane (the sky) takes
//          (far - start) / (end - start) x density of it, so an end well past the far plane keeps
//          the sky showing;
//   "scenery": [{"shape": "pillars" | "islands" | "silhouettes" | "planets", "count": n,
//                "color": RGBA, "tint": 0..1 (spread of shades), "distance": [near, far] (sideways
//                from the track, or from its middle for planets), "size": [min, max],
//                "height": [min, max], "emission": 0..1}, ...].
// Every field may be left out; a missing file, a missing look or a wrong value logs a warning and
// keeps the defaults, so a bad file never stops a level.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

enum class SceneryShape { Pillars, Islands, Silhouettes, Planets };

struct SceneryLayer {
  SceneryShape shape = SceneryShape::Pillars;
  int count = 0;
  Color color{0.5f, 0.55f, 0.65f, 1};
  float tint = 0.1f;
  Vector2 distance{12, 60};
  Vector2 size{2, 5};
  Vector2 height{10, 40};
  float emission = 0;
};

struct SkyLook {
  bool keep = false;  // leave the level's own sky
  Color zenith{0.24f, 0.46f, 0.86f, 1};
  Color horizon{0.78f, 0.87f, 0.97f, 1};
  Color ground{0.62f, 0.7f, 0.82f, 1};
  Color sun{1, 0.95f, 0.82f, 1};
  Color clouds{1, 1, 1, 0.45f};
};

struct FogLook {
  bool on = false;
  Color color{0, 0, 0, 0};  // alpha 0: not given
  float start = 40, end = 1300, density = 1;
};

struct LookSettings {
  std::string key;
  unsigned seed = 1;
  SkyLook sky;
  Color ambientSky{0.52f, 0.58f, 0.68f, 1};
  Color ambientGround{0.30f, 0.28f, 0.26f, 1};
  Color haze{0, 0, 0, 0};  // alpha 0: not given
  Vector2 hazeRange{40, 450};
  FogLook fog;
  std::vector<SceneryLayer> scenery;

  // The haze as given, else the sky's horizon.
  // The fog's colour as given, else the sky's horizon (the haze when the level keeps its sky).
  Color FogColor() const {
    if (fog.color.a > 0) return fog.color;
    const Color c = sky.keep ? Haze() : sky.horizon;
    return {c.r, c.g, c.b, 1};
  }
  Color Haze() const { return haze.a > 0 || sky.keep ? haze : Color{sky.horizon.r, sky.horizon.g, sky.horizon.b, 0.85f}; }

  // The look named `key` in the resource; nullopt (with a warning) when the file or the look is
  // missing or not an object.
  static std::optional<LookSettings> Load(std::string_view key, std::string_view resourcePath = "Settings/looks");
  // The same from JSON text (`source` names it in warnings).
  static std::optional<LookSettings> Parse(std::string_view text, std::string_view key, std::string_view source);
};
