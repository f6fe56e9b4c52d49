#pragma once
// A keyframed animation clip, loaded from data/Animations/<name>.anim.json by resource path
// ("Animations/HammerSwing"):
//
//   {"length": 1.2, "wrapMode": "Once",            (Once | Loop | PingPong | ClampForever)
//    "curves": [
//      {"path": "", "property": "localPosition.x", "keys": [[0, 0], [1.2, 4]]},
//      {"path": "Pivot/Head", "property": "localEulerAngles.z", "keys": [[0, 0, 0, 90], [1, 90]]},
//      {"path": "Flash", "property": "m_IsActive", "keys": [[0, 0], [0.5, 1]]},
//      {"component": "Image", "property": "color.a", "keys": [[0, 0], [1, 1]]},
//      {"component": "Text", "property": "color", "keys": [[0, [1, 1, 1, 0]], [1, [1, 1, 1, 1]]]}],
//    "events": [{"time": 0.6, "function": "ShakeCamera"}, {"time": 1.2, "function": "StopAnim"},
//               {"time": 0.1, "function": "SetLevel", "argument": 2}]}
//
// "path" is relative to the animated object ("" = itself). Transform properties are
// localPosition / localEulerAngles / localScale with .x .y .z; "m_IsActive" switches the object
// (held, not blended). With "component", "property" names a float, colour or vector field of that
// component's scene data, with .r .g .b .a / .x .y .z .w for one channel; a whole colour or vector
// field takes array values. Keys are [time, value] (straight lines between keys),
// [time, value, inTangent, outTangent] or {"time", "value", "inTangent", "outTangent"}.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/value.h"
#include "platform/math/curve.h"

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct ClipCurve {
  enum class Kind { LocalPosition, LocalEuler, LocalScale, Active, Field };
  std::string path;       // target object relative to the animated one
  Kind kind = Kind::Field;
  int axis = 0;           // x/r = 0 ... w/a = 3
  std::string component;  // Field: registered component type name
  std::string field;      // Field: field name
  AnimationCurve curve;
};

struct ClipEvent {
  float time = 0;
  std::string function;
  Value argument;
};

class AnimationClip {
 public:
  // Loads "Animations/<name>" (.anim.json); nullptr with an error when missing or malformed.
  static std::shared_ptr<AnimationClip> Load(const std::string& path);
  // Parses a clip document; nullptr with an error naming `name` when malformed.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, const std::string& name);
  // Makes AnimationClip loadable as a scene-file asset.
  static void RegisterAssetTypes();

  // Last segment of the resource path ("HammerSwing"): the name Animation::Play takes.
  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // sorted by time
};
