/*
 * Turns a JSON clip document into an AnimationClip. Load reads and parses the text, then FromJson
 * checks the document, and ReadCurve and ReadKeys build its curves. The helpers throw on bad input
 * and FromJson turns that into a logged error and nullptr, so a caller never receives a half-read
 * clip. Keys and events are sorted by time on the way, which the length calculation and playback
 * order rely on.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/json_text.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
using json = nlohmann::json;

// Thrown by the helpers below and caught in FromJson, which adds the clip's name to the message;
// code calling them from elsewhere must catch it too.
struct ParseError {
  std::string message;
};

// Colour and vector letters share indices, so .g and .y both mean 1; -1 marks a letter that names
// no channel.
int AxisOf(char c) {
  switch (c) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}

float Number(const json& j, const char* what) {
  if (!j.is_number()) throw ParseError{std::string(what) + " must be a number"};
  const double d = j.get<double>();
  // Written as a negated comparison so that NaN is refused too. A value such as 1e39 fits a double
  // but not a float, and is refused before the cast.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
    throw ParseError{std::string(what) + " " + j.dump() + " is out of range"};
  return static_cast<float>(d);
}

// The string under `key`, or `fallback` when there is none.
std::string StringAt(const json& j, const char* key, const char* fallback) {
  // The fallback covers an absent key only; a key present with null is an error.
  if (!j.contains(key)) return fallback;
  if (!j[key].is_string()) throw ParseError{std::string("'") + key + "' must be a string, got " + j[key].dump()};
  return j[key].get<std::string>();
}

// Keys of one channel; `channel` picks an element when values are arrays (-1: plain numbers).
std::vector<Keyframe> ReadKeys(const json& keys, int channel, bool& explicitTangents) {
  if (!keys.is_array() || keys.empty()) throw ParseError{"'keys' must be a non-empty array"};
  std::vector<Keyframe> out;
  explicitTangents = false;
  for (const json& k : keys) {
    Keyframe key;
    json value;
    // An array of three matches neither form and ends in the error below, so a lone tangent cannot
    // be given this way.
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      key.time = Number(k[0], "key time");
      value = k[1];
      if (k.size() == 4) {
        key.inTangent = Number(k[2], "inTangent");
        key.outTangent = Number(k[3], "outTangent");
        // One key with tangents marks the whole channel as explicit, so ReadCurve computes no
        // lines for it and keys without tangents keep Keyframe's defaults.
        explicitTangents = true;
      }
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      key.time = Number(k["time"], "key time");
      value = k["value"];
      if (k.contains("inTangent") || k.contains("outTangent")) {
        // When only one of the two tangents is given, the other becomes 0.
        key.inTangent = Number(k.value("inTangent", json(0)), "inTangent");
        key.outTangent = Number(k.value("outTangent", json(0)), "outTangent");
        explicitTangents = true;
      }
    } else {
      throw ParseError{"a key is [time, value], [time, value, in, out] or {time, value}"};
    }
    if (channel < 0) {
      key.value = Number(value, "key value");
    } else {
      // Checked for each key, since later keys may carry shorter arrays than the first.
      if (!value.is_array() || static_cast<int>(value.size()) <= channel)
        throw ParseError{"key value must be an array of " + std::to_string(channel + 1) + "+ numbers"};
      key.value = Number(value[channel], "key value");
    }
    out.push_back(key);
  }
  // Keys may come in any order in the file; those with equal times keep their file order.
  std::stable_sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return out;
}

// Straight lines between keys when the file gives no tangents.
void LinearTangents(std::vector<Keyframe>& keys) {
  // Each tangent is the slope to the neighbouring key: keys (0, 1) and (2, 5) give (5 - 1) / 2 = 2
  // for the first key's outTangent and the second's inTangent. The outer tangents of the end keys
  // are left as they were.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) {
      float dt = keys[i].time - keys[i - 1].time;
      // Two keys at the same time have no slope, so 0 replaces a division by zero.
      keys[i].inTangent = dt > 0 ? (keys[i].value - keys[i - 1].value) / dt : 0;
    }
    if (i + 1 < keys.size()) {
      float dt = keys[i + 1].time - keys[i].time;
      keys[i].outTangent = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
    }
  }
}

void StepTangents(std::vector<Keyframe>& keys) {
  // Infinite tangents ask the curve to hold each value until the next key instead of blending.
  for (Keyframe& k : keys) k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
}

Value ReadArgument(const json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Tested before is_number, which also accepts integers: 2 arrives as an int, 2.0 as a float.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  // An explicit null gives an empty Value, the same as leaving the argument out.
  if (j.is_null()) return {};
  throw ParseError{"event argument must be a bool, number or string"};
}

// Appends one curve to out, or one per channel when a whole colour or vector field is given. The
// property text is split first, then the target kind is settled, because the kind decides which
// channels are allowed.
void ReadCurve(const json& c, std::vector<ClipCurve>& out) {
  if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
    throw ParseError{"each curve needs a 'property'"};
  ClipCurve base;
  base.path = StringAt(c, "path", "");
  std::string prop = c["property"].get<std::string>();
  std::string name = prop;
  int axis = -1;
  // Only a dot followed by a single last character marks a channel: "color.a" becomes "color" and
  // 3, while a name with a longer last part stays whole.
  if (auto dot = prop.rfind('.'); dot != std::string::npos && dot + 2 == prop.size()) {
    axis = AxisOf(prop.back());
    if (axis < 0) throw ParseError{"unknown channel in '" + prop + "'"};
    name = prop.substr(0, dot);
  }
  bool isField = c.contains("component");
  // Tested before the transform names, so a component's own field may be called localScale without
  // being taken for the transform's.
  if (isField) {
    if (!c["component"].is_string()) throw ParseError{"'component' must be a type name"};
    base.kind = ClipCurve::Kind::Field;
    base.component = c["component"].get<std::string>();
    base.field = name;
  } else if (name == "localPosition") {
    base.kind = ClipCurve::Kind::LocalPosition;
  } else if (name == "localEulerAngles" || name == "localRotation") {
    base.kind = ClipCurve::Kind::LocalEuler;
  } else if (name == "localScale") {
    base.kind = ClipCurve::Kind::LocalScale;
  } else if (prop == "m_IsActive") {
    // Compares the full text, not the split name, so "m_IsActive.x" is refused.
    base.kind = ClipCurve::Kind::Active;
  } else {
    throw ParseError{"unknown property '" + prop + "' (transform properties, m_IsActive, or a component field)"};
  }
  bool transformKind = !isField && base.kind != ClipCurve::Kind::Active;
  // The upper bound rejects .w and .a, which AxisOf accepts but a transform property does not
  // have.
  if (transformKind && (axis < 0 || axis > 2)) throw ParseError{"'" + prop + "' needs .x, .y or .z"};
  const json& keys = c.contains("keys") ? c["keys"] : json();
  if (!keys.is_array() || keys.empty()) throw ParseError{"'" + prop + "': 'keys' must be a non-empty array"};

  // A whole colour or vector field: one curve per channel the values carry.
  // The first key's value tells how many channels a whole field carries; a key too short to hold
  // one is refused by ReadKeys below.
  json first;
  if (keys[0].is_array() && keys[0].size() >= 2) first = keys[0][1];
  else if (keys[0].is_object() && keys[0].contains("value")) first = keys[0]["value"];
  // Zero means one curve of plain numbers. An empty array also gives 0, and ReadKeys then refuses
  // it as not being a number.
  int channels = (isField && axis < 0 && first.is_array()) ? static_cast<int>(first.size()) : 0;
  if (channels > 4) throw ParseError{"'" + prop + "': at most 4 channels"};
  // Four channels run ch from 0 to 3; with none, the loop runs once with ch = -1, which tells
  // ReadKeys to expect plain numbers.
  for (int ch = (channels ? 0 : -1); ch < std::max(channels, 0); ++ch) {
    ClipCurve cc = base;
    cc.axis = ch >= 0 ? ch : std::max(axis, 0);
    // FieldChannel::Find accepts -1 for a float field and refuses it for a wider one, so single
    // numbers cannot drive a whole colour.
    if (isField && axis < 0 && ch < 0) cc.axis = -1;  // a plain float field
    bool explicitTangents = false;
    std::vector<Keyframe> k = ReadKeys(keys, ch, explicitTangents);
    // Tangents written in the file are overridden here, since an object is either on or off.
    if (base.kind == ClipCurve::Kind::Active) StepTangents(k);
    else if (!explicitTangents) LinearTangents(k);
    cc.curve = AnimationCurve(std::move(k));
    out.push_back(std::move(cc));
  }
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& doc, const std::string& name) {
  try {
    if (!doc.is_object()) throw ParseError{"a clip is a JSON object"};
    auto clip = std::make_shared<AnimationClip>();
    auto slash = name.rfind('/');
    // "Animations/HammerSwing" gives "HammerSwing"; a name without a slash is used whole.
    clip->name = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string wrap = StringAt(doc, "wrapMode", "Once");
    if (wrap == "Once" || wrap == "Default") clip->wrapMode = WrapMode::Once;
    else if (wrap == "Loop") clip->wrapMode = WrapMode::Loop;
    else if (wrap == "PingPong") clip->wrapMode = WrapMode::PingPong;
    else if (wrap == "ClampForever") clip->wrapMode = WrapMode::ClampForever;
    else throw ParseError{"unknown wrapMode '" + wrap + "'"};
    if (doc.contains("curves")) {
      if (!doc["curves"].is_array()) throw ParseError{"'curves' must be an array"};
      for (const json& c : doc["curves"]) ReadCurve(c, clip->curves);
    }
    float lastTime = 0;
    // ReadKeys sorted the keys, so the last one holds the curve's latest time.
    for (const ClipCurve& c : clip->curves)
      if (!c.curve.keys.empty()) lastTime = std::max(lastTime, c.curve.keys.back().time);
    if (doc.contains("events")) {
      if (!doc["events"].is_array()) throw ParseError{"'events' must be an array"};
      for (const json& e : doc["events"]) {
        if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
          throw ParseError{"each event needs a 'function'"};
        ClipEvent ev;
        // An event without a time happens at 0.
        ev.time = Number(e.value("time", json(0)), "event time");
        ev.function = e["function"].get<std::string>();
        if (e.contains("argument")) ev.argument = ReadArgument(e["argument"]);
        clip->events.push_back(std::move(ev));
        lastTime = std::max(lastTime, clip->events.back().time);
      }
      std::stable_sort(clip->events.begin(), clip->events.end(),
                       [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // Without a stated length the clip ends at its latest key or event. A shorter stated length is
    // allowed, and Animation then skips the events beyond it.
    clip->length = doc.contains("length") ? Number(doc["length"], "length") : lastTime;
    if (clip->length < 0) throw ParseError{"length must not be negative"};
    return clip;
  } catch (const ParseError& e) {
    // The full name is logged rather than the last segment, so clips in different folders can be
    // told apart.
    Log::Error("AnimationClip '" + name + "': " + e.message);
  } catch (const json::exception& e) {
    Log::Error("AnimationClip '" + name + "': " + e.what());
  }
  return nullptr;
}

// Returns nullptr after logging when the text is missing or does not parse; errors in the content
// are logged by FromJson.
std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
  auto text = Resources::LoadText(path + ".anim");
  if (!text) {
    Log::Error("AnimationClip: no clip file for '" + path + "' (" + path + ".anim.json)");
    return nullptr;
  }
  json doc;
  std::string error;
  if (!ParseJsonText(*text, doc, error)) {
    Log::Error("AnimationClip '" + path + "' (" + path + ".anim.json): " + error);
    return nullptr;
  }
  return FromJson(doc, path);
}

void AnimationClip::RegisterAssetTypes() {
  AssetTypes::Register<AnimationClip>("AnimationClip",
                                      [](const std::string& path) { return AnimationClip::Load(path); });
}
