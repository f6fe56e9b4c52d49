/*
 * Converts component fields between scene JSON and memory. A field type is served by a FieldOps
 * table with read, write and copy functions that work on untyped pointers; its extra pointer
 * carries what a composite or restricted type needs, such as element ops, enum names or a lower
 * bound. Vector and record ops call the ops of their parts, so nested data is handled by
 * recursion. Bad input throws FieldError, and the containers prefix it with the index or key on
 * the way out. The end of the file holds the calling of bound methods and the tables of asset
 * loaders and asset paths.
 */
#include "platform/core/fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/math/format.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

using nlohmann::json;

namespace {
[[noreturn]] void Fail(const std::string& what) { throw FieldError{what}; }

std::string Kind(const json& j) { return j.type_name(); }

// Numbers are taken as stored when the field's type can hold them, and refused otherwise.
float Number(const json& j, const char* want) {
  if (!j.is_number()) Fail(std::string("expected ") + want + ", got " + Kind(j));
  const double d = j.get<double>();
  // The negated test also refuses infinity and NaN. A value such as 1e39 fails, while 0.1 passes
  // and is rounded to the nearest float.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) Fail(j.dump() + " is out of range for a float");
  return static_cast<float>(d);
}

// Accepts whole values however they are stored: 3 and 3.0 both give 3, while 3.5 is refused as not
// whole and 3000000000 as out of range. A whole value that does not fit falls through its branch
// to the last line.
int WholeNumber(const json& j) {
  // Unsigned comes first because is_number_integer is also true for unsigned values, and a very
  // large one would turn negative when read as int64_t.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return j.get<int>();
  } else if (j.is_number_integer()) {
    const std::int64_t v = j.get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    if (d != std::floor(d)) Fail("expected a whole number, got " + j.dump());
    if (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) return static_cast<int>(d);
  } else {
    Fail("expected a whole number, got " + Kind(j));
  }
  Fail(j.dump() + " is out of range for an int");
}

std::vector<float> Numbers(const json& j, std::size_t minCount, std::size_t maxCount, const char* want) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) Fail(std::string("expected ") + want);
  std::vector<float> out;
  for (const json& e : j) out.push_back(Number(e, want));
  return out;
}

template <class T>
void CopyPlain(const FieldOps&, const void* src, void* dst, FieldContext&) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

// ---- plain values ----
const FieldOps kBool{"bool",
                     [](const FieldOps&, const json& j, void* d, FieldContext&) {
                       if (!j.is_boolean()) Fail("expected true or false, got " + Kind(j));
                       *static_cast<bool*>(d) = j.get<bool>();
                     },
                     [](const FieldOps&, const void* s, json& o) { o = *static_cast<const bool*>(s); },
                     CopyPlain<bool>};
const FieldOps kInt{"int",
                    [](const FieldOps&, const json& j, void* d, FieldContext&) {
                      *static_cast<int*>(d) = WholeNumber(j);
                    },
                    [](const FieldOps&, const void* s, json& o) { o = *static_cast<const int*>(s); }, CopyPlain<int>};
const FieldOps kFloat{"float",
                      [](const FieldOps&, const json& j, void* d, FieldContext&) {
                        *static_cast<float*>(d) = Number(j, "a number");
                      },
                      [](const FieldOps&, const void* s, json& o) { o = *static_cast<const float*>(s); },
                      CopyPlain<float>};
const FieldOps kDouble{"double",
                       [](const FieldOps&, const json& j, void* d, FieldContext&) {
                         if (!j.is_number()) Fail("expected a number, got " + Kind(j));
                         if (!std::isfinite(j.get<double>())) Fail(j.dump() + " is out of range for a double");
                         *static_cast<double*>(d) = j.get<double>();
                       },
                       [](const FieldOps&, const void* s, json& o) { o = *static_cast<const double*>(s); },
                       CopyPlain<double>};
const FieldOps kString{"string",
                       [](const FieldOps&, const json& j, void* d, FieldContext&) {
                         if (!j.is_string()) Fail("expected a string, got " + Kind(j));
                         *static_cast<std::string*>(d) = j.get<std::string>();
                       },
                       [](const FieldOps&, const void* s, json& o) { o = *static_cast<const std::string*>(s); },
                       CopyPlain<std::string>};
const FieldOps kVector2{"Vector2",
                        [](const FieldOps&, const json& j, void* d, FieldContext&) {
                          auto v = Numbers(j, 2, 2, "[x, y]");
                          *static_cast<Vector2*>(d) = {v[0], v[1]};
                        },
                        [](const FieldOps&, const void* s, json& o) {
                          auto v = *static_cast<const Vector2*>(s);
                          o = json::array({v.x, v.y});
                        },
                        CopyPlain<Vector2>};
const FieldOps kVector3{"Vector3",
                        [](const FieldOps&, const json& j, void* d, FieldContext&) {
                          auto v = Numbers(j, 3, 3, "[x, y, z]");
                          *static_cast<Vector3*>(d) = {v[0], v[1], v[2]};
                        },
                        [](const FieldOps&, const void* s, json& o) {
                          auto v = *static_cast<const Vector3*>(s);
                          o = json::array({v.x, v.y, v.z});
                        },
                        CopyPlain<Vector3>};
const FieldOps kVector4{"Vector4",
                        [](const FieldOps&, const json& j, void* d, FieldContext&) {
                          auto v = Numbers(j, 4, 4, "[x, y, z, w]");
                          *static_cast<Vector4*>(d) = {v[0], v[1], v[2], v[3]};
                        },
                        [](const FieldOps&, const void* s, json& o) {
                          auto v = *static_cast<const Vector4*>(s);
                          o = json::array({v.x, v.y, v.z, v.w});
                        },
                        CopyPlain<Vector4>};
const FieldOps kQuaternion{"Quaternion",
                           [](const FieldOps&, const json& j, void* d, FieldContext& ctx) {
                             auto v = Numbers(j, 3, 4, "Euler degrees [x, y, z] or [x, y, z, w]");
                             // The length picks the meaning: [0, 90, 0] is a turn in degrees,
                             // while four numbers are the components themselves.
                             if (v.size() == 3) {
                               *static_cast<Quaternion*>(d) = Quaternion::Euler(v[0], v[1], v[2]);
                               return;
                             }
                             // The components need not have unit length: [0, 0, 0, 2] has a
                             // squared length of 4 and is normalised to [0, 0, 0, 1].
                             const Quaternion q{v[0], v[1], v[2], v[3]};
                             // Too short to normalise into a rotation.
                             if (!(Quaternion::Dot(q, q) >= 1e-12f)) {
                               // For [0, 0, 0, 0] the squared length is 0 and there is no
                               // direction to normalise, so the load goes on with a warning
                               // instead of an error.
                               ctx.Warn("the quaternion " + j.dump() + " is not a rotation; using no rotation");
                               *static_cast<Quaternion*>(d) = Quaternion::Identity();
                               return;
                             }
                             *static_cast<Quaternion*>(d) = q.Normalized();
                           },
                           [](const FieldOps&, const void* s, json& o) {
                             auto q = *static_cast<const Quaternion*>(s);
                             // Four numbers, so that reading them back takes the component branch
                             // and not the Euler one.
                             o = json::array({q.x, q.y, q.z, q.w});
                           },
                           CopyPlain<Quaternion>};
const FieldOps kColor{"Color",
                      [](const FieldOps&, const json& j, void* d, FieldContext&) {
                        if (j.is_string()) {
                          Color c;
                          if (!Color::TryParseHtml(j.get<std::string>(), c)) Fail("not a colour: " + j.get<std::string>());
                          *static_cast<Color*>(d) = c;
                          return;
                        }
                        // Without a fourth number the colour is opaque: [1, 0, 0] becomes red with
                        // alpha 1.
                        auto v = Numbers(j, 3, 4, "[r, g, b] or [r, g, b, a] or \"#rrggbb\"");
                        *static_cast<Color*>(d) = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
                      },
                      [](const FieldOps&, const void* s, json& o) {
                        auto c = *static_cast<const Color*>(s);
                        o = json::array({c.r, c.g, c.b, c.a});
                      },
                      CopyPlain<Color>};
const FieldOps kCurve{"AnimationCurve",
                      [](const FieldOps&, const json& j, void* d, FieldContext&) {
                        // Both a bare array of keys and an object holding it under "keys" are
                        // accepted; the writer produces the bare form.
                        const json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
                        if (!keys.is_array()) Fail("expected a curve: [[time, value, inTangent, outTangent], ...]");
                        // Filled aside and assigned after the last key, so an error in one key
                        // leaves the field's old curve intact.
                        AnimationCurve c;
                        for (const json& k : keys) {
                          auto v = Numbers(k, 2, 4, "a key [time, value, inTangent, outTangent]");
                          // Missing tangents count as 0: [0.5, 2] is a key at time 0.5 with value
                          // 2 that is flat on both sides.
                          c.keys.push_back(Keyframe{v[0], v[1], v.size() > 2 ? v[2] : 0.0f, v.size() > 3 ? v[3] : 0.0f});
                        }
                        *static_cast<AnimationCurve*>(d) = c;
                      },
                      [](const FieldOps&, const void* s, json& o) {
                        o = json::array();
                        for (const Keyframe& k : static_cast<const AnimationCurve*>(s)->keys)
                          o.push_back({k.time, k.value, k.inTangent, k.outTangent});
                      },
                      CopyPlain<AnimationCurve>};

// ---- references ----
void ReadRef(const FieldOps& self, const json& j, void* d, FieldContext& ctx) {
  auto* h = static_cast<ObjectHandle*>(d);
  if (j.is_null()) {
    *h = {};
    return;
  }
  if (!j.is_object() || (!j.contains("ref") && !j.contains("template")))
    Fail("expected a reference {\"ref\": \"path\"} or null, got " + Kind(j));
  // The path is not looked up here. The context gets the handle's address with the request, so the
  // handle must stay where it is until the reference has been settled.
  ctx.DeferReference(j, h, *static_cast<const RefTarget*>(self.extra));
}

void WriteRef(const FieldOps&, const void* s, json& o) {
  Object* t = Object::Resolve(*static_cast<const ObjectHandle*>(s));
  if (!t) {
    o = nullptr;
    return;
  }
  // A scene object is written by path alone; a component adds its type name, which tells it apart
  // from its owner at the same path.
  if (auto* so = dynamic_cast<SceneObject*>(t)) o = {{"ref", so->Path()}};
  else if (auto* tr = dynamic_cast<Transform*>(t)) o = {{"ref", tr->Owner()->Path()}, {"component", "Transform"}};
  else if (auto* c = dynamic_cast<Component*>(t)) o = {{"ref", c->gameObject->Path()}, {"component", c->TypeName()}};
  else o = nullptr;
}

void CopyRef(const FieldOps&, const void* s, void* d, FieldContext& ctx) {
  Object* t = Object::Resolve(*static_cast<const ObjectHandle*>(s));
  // The context chooses the object the copy refers to, which may differ from the source's; if it
  // returns null, the copy's handle is empty.
  Object* mapped = t ? ctx.MapObject(t) : nullptr;
  *static_cast<ObjectHandle*>(d) = mapped ? mapped->Handle() : ObjectHandle{};
}

// ---- method bindings ----
Value ReadValue(const json& j) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // The way the number is stored decides the type passed to the method: 3 arrives as an int, 3.0
  // as a float.
  if (j.is_number_integer()) return WholeNumber(j);
  if (j.is_number()) return Number(j, "a number");
  if (j.is_string()) return j.get<std::string>();
  Fail("a method argument is a bool, number or string, got " + Kind(j));
}
json WriteValue(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return nullptr;
}
// The test accepts scene objects and components alike, which are the two kinds of target
// MethodBinding::Invoke can call.
const RefTarget kAnyTarget{RefTarget::Kind::SceneObject, "Object",
                           [](const Object* o) { return dynamic_cast<const SceneObject*>(o) || dynamic_cast<const Component*>(o); },
                           typeid(Object)};
const FieldOps kBinding{"MethodBinding",
                        [](const FieldOps&, const json& j, void* d, FieldContext& ctx) {
                          if (!j.is_object() || !j.contains("target") || !j.contains("method"))
                            Fail("expected a binding {\"target\": {\"ref\": ...}, \"method\": \"Name\"}");
                          for (auto it = j.begin(); it != j.end(); ++it) {
                            const std::string& k = it.key();
                            // Unknown keys are errors, so a misspelt "arguments" is reported and
                            // not silently ignored.
                            if (k != "target" && k != "method" && k != "argument" && k != "useEventValue")
                              Fail("unknown binding key '" + k + "'");
                          }
                          auto* b = static_cast<MethodBinding*>(d);
                          if (!j["method"].is_string()) Fail("binding method must be a string");
                          b->method = j["method"].get<std::string>();
                          b->argument = j.contains("argument") ? ReadValue(j["argument"]) : Value{};
                          if (j.contains("useEventValue")) {
                            if (!j["useEventValue"].is_boolean()) Fail("useEventValue must be true or false");
                            b->useEventValue = j["useEventValue"].get<bool>();
                          }
                          ReadRef(*field_detail::MakeRefOps(&kAnyTarget), j["target"], &b->target, ctx);
                        },
                        [](const FieldOps&, const void* s, json& o) {
                          auto* b = static_cast<const MethodBinding*>(s);
                          json t;
                          WriteRef(*field_detail::MakeRefOps(&kAnyTarget), &b->target, t);
                          o = {{"target", t}, {"method", b->method}};
                          if (!std::holds_alternative<std::monostate>(b->argument)) o["argument"] = WriteValue(b->argument);
                          if (b->useEventValue) o["useEventValue"] = true;
                        },
                        [](const FieldOps&, const void* s, void* d, FieldContext& ctx) {
                          auto* src = static_cast<const MethodBinding*>(s);
                          auto* dst = static_cast<MethodBinding*>(d);
                          *dst = *src;
                          // The assignment above copied the source's target as it stands; this
                          // replaces it with the mapped one. CopyRef ignores its first argument,
                          // so kBool merely fills the place.
                          CopyRef(kBool, &src->target, &dst->target, ctx);
                        }};
}  // namespace

namespace field_detail {
const FieldOps* BoolOps() { return &kBool; }
const FieldOps* IntOps() { return &kInt; }
const FieldOps* FloatOps() { return &kFloat; }
const FieldOps* DoubleOps() { return &kDouble; }
const FieldOps* StringOps() { return &kString; }
const FieldOps* Vector2Ops() { return &kVector2; }
const FieldOps* Vector3Ops() { return &kVector3; }
const FieldOps* Vector4Ops() { return &kVector4; }
const FieldOps* QuaternionOps() { return &kQuaternion; }
const FieldOps* ColorOps() { return &kColor; }
const FieldOps* CurveOps() { return &kCurve; }
const FieldOps* BindingOps() { return &kBinding; }

// One ops object per target address, built on first request and shared afterwards. The target is
// kept by pointer and must outlive the ops; the separate heap allocation gives callers an address
// that stays the same as more targets are added.
const FieldOps* MakeRefOps(const RefTarget* target) {
  static std::map<const RefTarget*, std::unique_ptr<FieldOps>> made;
  auto& slot = made[target];
  if (!slot) slot = std::make_unique<FieldOps>(FieldOps{"reference", ReadRef, WriteRef, CopyRef, target});
  return slot.get();
}

// Works on positions in the names list and leaves the enum's own storage type to the set and get
// functions in data. The ops keep a pointer to data, which must outlive them.
const FieldOps* MakeEnumOps(const EnumData* data) {
  return new FieldOps{
      "enum",
      [](const FieldOps& self, const json& j, void* d, FieldContext&) {
        auto* e = static_cast<const EnumData*>(self.extra);
        if (j.is_number_integer()) {
          const int v = WholeNumber(j);
          // With three names, 0, 1 and 2 pass and 3 is refused. A number written as 1.0 is not
          // stored as an integer, so it skips this branch and ends in the error below.
          if (v < 0 || v >= static_cast<int>(e->names.size()))
            Fail(j.dump() + " is not a member number (0 to " + std::to_string(e->names.size() - 1) + ")");
          e->set(d, v);
          return;
        }
        if (j.is_string()) {
          for (std::size_t i = 0; i < e->names.size(); ++i) {
            if (e->names[i] == j.get<std::string>()) {
              e->set(d, static_cast<int>(i));
              return;
            }
          }
        }
        std::string names;
        for (const auto& n : e->names) names += (names.empty() ? "" : ", ") + n;
        Fail("expected one of " + names + ", got " + j.dump());
      },
      [](const FieldOps& self, const void* s, json& o) {
        auto* e = static_cast<const EnumData*>(self.extra);
        int v = e->get(s);
        // A value outside the names, such as 5 in an enum of three, is written as its number.
        if (v >= 0 && v < static_cast<int>(e->names.size())) o = e->names[v];
        else o = v;
      },
      [](const FieldOps& self, const void* s, void* d, FieldContext&) {
        auto* e = static_cast<const EnumData*>(self.extra);
        e->set(d, e->get(s));
      },
      data};
}

// The element type is known only through data: resize, size and at handle the vector, and element
// holds the ops for its items, which may be vectors or records themselves.
const FieldOps* MakeVectorOps(const VectorData* data, const char* typeName) {
  return new FieldOps{
      typeName,
      [](const FieldOps& self, const json& j, void* d, FieldContext& ctx) {
        auto* v = static_cast<const VectorData*>(self.extra);
        if (!j.is_array()) Fail("expected an array, got " + Kind(j));
        // Sized once before any item is read, because growing later could move the items, and with
        // them the handle addresses given to DeferReference.
        v->resize(d, j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
          try {
            v->element->read(*v->element, j[i], v->at(d, i), ctx);
          } catch (FieldError& e) {
            // The exception is caught by reference and changed in place, so the bare throw passes
            // on the longer text. A bad third item of a float list named speeds ends up as
            // "speeds: [2]: expected a number, got string".
            e.message = "[" + std::to_string(i) + "]: " + e.message;
            throw;
          }
        }
      },
      [](const FieldOps& self, const void* s, json& o) {
        auto* v = static_cast<const VectorData*>(self.extra);
        o = json::array();
        std::size_t n = v->size(s);
        for (std::size_t i = 0; i < n; ++i) {
          json e;
          v->element->write(*v->element, v->at(const_cast<void*>(s), i), e);
          o.push_back(std::move(e));
        }
      },
      [](const FieldOps& self, const void* s, void* d, FieldContext& ctx) {
        auto* v = static_cast<const VectorData*>(self.extra);
        std::size_t n = v->size(s);
        v->resize(d, n);
        // Copied one by one through the element ops, since references inside the items have to go
        // through the context.
        for (std::size_t i = 0; i < n; ++i)
          v->element->copy(*v->element, v->at(const_cast<void*>(s), i), v->at(d, i), ctx);
      },
      data};
}

const FieldOps* MakeRecordOps(const RecordData* data, const char* typeName) {
  return new FieldOps{
      typeName,
      [](const FieldOps& self, const json& j, void* d, FieldContext& ctx) {
        auto* r = static_cast<const RecordData*>(self.extra);
        if (!j.is_object()) Fail(std::string("expected an object, got ") + Kind(j));
        FieldList list;
        // describe lists the fields of this very object, with pointers to them, so the list is
        // good only as long as the object stays in place.
        r->describe(d, list);
        // Goes through the keys present in the JSON, so fields it does not mention keep their
        // current values.
        for (auto it = j.begin(); it != j.end(); ++it) {
          const FieldInfo* f = list.FindField(it.key());
          if (!f) Fail("unknown field '" + it.key() + "'");
          try {
            f->ops->read(*f->ops, it.value(), f->ptr, ctx);
          } catch (FieldError& e) {
            e.message = it.key() + ": " + e.message;
            throw;
          }
        }
      },
      [](const FieldOps& self, const void* s, json& o) {
        auto* r = static_cast<const RecordData*>(self.extra);
        FieldList list;
        r->describe(const_cast<void*>(s), list);
        o = json::object();
        for (const FieldInfo& f : list.fields) f.ops->write(*f.ops, f.ptr, o[f.name]);
      },
      [](const FieldOps& self, const void* s, void* d, FieldContext& ctx) {
        auto* r = static_cast<const RecordData*>(self.extra);
        // Both lists come from the same describe function, so equal positions are taken to be the
        // same field; the double bound guards against lists of unequal length.
        FieldList from, to;
        r->describe(const_cast<void*>(s), from);
        r->describe(d, to);
        for (std::size_t i = 0; i < from.fields.size() && i < to.fields.size(); ++i)
          from.fields[i].ops->copy(*from.fields[i].ops, from.fields[i].ptr, to.fields[i].ptr, ctx);
      },
      data};
}

std::shared_ptr<void> ReadAsset(const json& j, std::type_index t) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) Fail("expected an asset path, got " + Kind(j));
  const AssetType* type = AssetTypes::Find(t);
  if (!type) Fail("no loader for this kind of asset (" + std::string(t.name()) + ")");
  // Loaders log why they fail; the first error names the asset's own file, which the field's
  // error then carries too.
  LogCapture inner;
  std::shared_ptr<void> a = type->load(j.get<std::string>());
  if (!a) Fail("missing " + type->name + " '" + j.get<std::string>() + "'" + field_detail::BecauseOf(inner));
  return a;
}

void WriteAsset(const void* asset, json& o) {
  if (!asset) o = nullptr;
  else o = AssetTypes::PathOf(asset);
}

// Returns ready-made text with its leading space, or an empty string when no error was captured,
// so callers can append it without a test.
std::string BecauseOf(const LogCapture& inner) {
  const LogLine* first = inner.First(LogLevel::Error);
  return first ? " (" + first->text + ")" : std::string();
}

// Starts from a copy of the plain float ops and swaps only the read function, so writing and
// copying behave like any float. Equal limits share one entry, which stays in the static map and
// keeps the returned pointer valid.
const FieldOps* LimitedFloatOps(const FloatLimit& limit) {
  struct Limited {
    FloatLimit limit;
    FieldOps ops;
  };
  static std::map<std::tuple<float, bool, float>, std::unique_ptr<Limited>> made;
  auto& slot = made[{limit.min, limit.inclusive, limit.fallback}];
  if (!slot) {
    slot = std::make_unique<Limited>(Limited{limit, kFloat});
    // Set after the entry is on the heap, so that extra points at the copy of the limit that
    // stays, not at a temporary or the caller's.
    slot->ops.extra = &slot->limit;
    slot->ops.read = [](const FieldOps& self, const json& j, void* d, FieldContext& ctx) {
      const auto& lim = *static_cast<const FloatLimit*>(self.extra);
      const float v = Number(j, "a number");
      // With min 0 and fallback 1, an exclusive limit turns 0 into 1 with a warning, while an
      // inclusive one keeps 0.
      if (lim.inclusive ? v >= lim.min : v > lim.min) {
        *static_cast<float*>(d) = v;
        return;
      }
      ctx.Warn(j.dump() + " is not " + (lim.inclusive ? "at least " : "above ") + FloatToString(lim.min) + "; using " +
               FloatToString(lim.fallback));
      *static_cast<float*>(d) = lim.fallback;
    };
  }
  return &slot->ops;
}

std::string DemangledName(const std::type_info& t) {
  int status = 0;
  // The returned buffer comes from malloc and belongs to the caller, hence the free below, which
  // accepts null too. If demangling fails, the raw name is used.
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : t.name();
  std::free(name);
  return out;
}
}  // namespace field_detail

const FieldInfo* FieldList::FindField(std::string_view name) const {
  // A linear search that returns the first match. The pointer leads into fields and may dangle
  // once that list changes.
  for (const FieldInfo& f : fields)
    if (name == f.name) return &f;
  return nullptr;
}

bool MethodBinding::Invoke(const Value& eventValue) const {
  Object* t = target.Get();
  const Value& arg = useEventValue ? eventValue : argument;
  // dynamic_cast gives null for a null pointer, so a lost target drops through both tests to the
  // last warning.
  if (auto* c = dynamic_cast<Component*>(t)) {
    if (c->CallMethod(method, arg)) return true;
    Log::Warning("Binding: " + c->DebugName() + " has no method '" + method + "'");
    return false;
  }
  // A message counts as delivered if SendMessage reports at least one receiver; unlike the
  // component case, a count of 0 gives false without a warning here.
  if (auto* o = dynamic_cast<SceneObject*>(t)) return o->SendMessage(method, arg) > 0;
  Log::Warning("Binding: the target of '" + method + "' no longer exists");
  return false;
}

// ---- asset types ----
namespace {
std::unordered_map<std::type_index, std::unique_ptr<AssetType>>& AssetTable() {
  // Created on first use, so static initialisers of other files can fill it whatever order they
  // run in.
  static std::unordered_map<std::type_index, std::unique_ptr<AssetType>> table;
  return table;
}
std::unordered_map<const void*, std::string>& AssetPaths() {
  static std::unordered_map<const void*, std::string> paths;
  return paths;
}
}  // namespace

const AssetType* AssetTypes::Put(std::type_index t, AssetType type) {
  auto& slot = AssetTable()[t];
  // Registering a type again destroys the old entry, so pointers from earlier Put or Get calls end
  // with it.
  slot = std::make_unique<AssetType>(std::move(type));
  return slot.get();
}
const AssetType* AssetTypes::Get(std::type_index t) {
  auto it = AssetTable().find(t);
  return it == AssetTable().end() ? nullptr : it->second.get();
}
std::string AssetTypes::PathOf(const void* asset) {
  auto it = AssetPaths().find(asset);
  return it == AssetPaths().end() ? std::string() : it->second;
}
// Assignment overwrites, so an address reused by a later asset takes on the new path.
void AssetTypes::RememberPath(const void* asset, const std::string& path) { AssetPaths()[asset] = path; }
