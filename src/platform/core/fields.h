#pragma once
// Scene data description. Each component type lists its fields and published methods once:
//
//   void SpiralSpinning::Describe(Fields& f) {
//     f.Field("speed", speed);
//     f.Field("rotZ", rotZ);
//     f.Method("StopAnim", &SpiralSpinning::StopAnim);
//   }
//
// The same description drives loading scene files, copying templates and printing objects.
// Field types: bool, int, float, double, std::string, Vector2/3/4, Quaternion, Color,
// AnimationCurve, enums (Enum), std::vector of any of these, records (structs with their own
// `void Describe(Fields&)`), Ref<SceneObject>, Ref<Transform>, Ref<SomeComponent>,
// std::shared_ptr<Asset> for registered asset types, and MethodBinding.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

class Component;
class FieldContext;
class LogCapture;
struct FieldOps;

// Raised inside loaders and caught at the scene-loading boundary, never in gameplay code.
struct FieldError {
  std::string message;
};

struct FieldOps {
  const char* typeName;
  void (*read)(const FieldOps& self, const nlohmann::json& in, void* dst, FieldContext& ctx);
  void (*write)(const FieldOps& self, const void* src, nlohmann::json& out);
  void (*copy)(const FieldOps& self, const void* src, void* dst, FieldContext& ctx);
  const void* extra = nullptr;  // per-type data: enum names, element ops, reference target
};

// What a reference field may point at.
struct RefTarget {
  enum class Kind { SceneObject, Transform, Component } kind;
  const char* typeName;           // for messages and for picking the component on the object
  bool (*isA)(const Object*);     // exact check of the target's type
  std::type_index type;
};

// Loading and copying call back into this while visiting fields.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Loading: remember a reference (a JSON reference such as {"ref": "Canvas/Panel"}) to fill in once
  // the whole tree exists.
  virtual void DeferReference(const nlohmann::json& reference, ObjectHandle* dst, const RefTarget& target) = 0;
  // Loading: a value the game cannot use was replaced by a safe one; the loader logs it with the
  // file, object and field.
  virtual void Warn(const std::string& /*message*/) {}
  // Copying: the copy of an object that lies inside the tree being copied, or the object itself.
  virtual Object* MapObject(Object* source) = 0;
};

using MethodFn = std::function<void(Component&, const Value&)>;
using RoutineFn = std::function<Routine(Component&, const Value&)>;

// The smallest value a float field accepts; a file holding less loads `fallback` with a warning.
struct FloatLimit {
  float min;
  bool inclusive;  // `min` itself is accepted
  float fallback;
};

class Fields {
 public:
  virtual ~Fields() = default;

  template <class T>
  void Field(const char* name, T& value);
  void Field(const char* name, float& value, const FloatLimit& limit);
  // An enumeration stored by member name (or number); names are in value order from 0.
  template <class E>
  void Enum(const char* name, E& value, std::initializer_list<const char*> names);

  // A published method: callable by SendMessage, scheduled calls, widget bindings and animation
  // events. Takes no argument or one bool, int, float or string.
  template <class C>
  void Method(const char* name, void (C::*fn)());
  template <class C, class A>
  void Method(const char* name, void (C::*fn)(A));
  // A published routine, startable by name.
  template <class C>
  void Routine(const char* name, ::Routine (C::*fn)());
  template <class C, class A>
  void Routine(const char* name, ::Routine (C::*fn)(A));

  // Only method collectors want the (costlier) method entries.
  virtual bool WantsMethods() const { return false; }
  virtual void Add(const char* name, void* ptr, const FieldOps* ops) = 0;
  virtual void AddMethod(const char*, MethodFn) {}
  virtual void AddRoutine(const char*, RoutineFn) {}
};

// One field of a described instance.
struct FieldInfo {
  const char* name;
  void* ptr;
  const FieldOps* ops;
};

// Collects the fields of one instance in declaration order.
class FieldList final : public Fields {
 public:
  void Add(const char* name, void* ptr, const FieldOps* ops) override { fields.push_back({name, ptr, ops}); }
  const FieldInfo* FindField(std::string_view name) const;
  std::vector<FieldInfo> fields;
};

// A call of a published method set up in scene data: a button's click, an animation event.
struct MethodBinding {
  Ref<Object> target;         // a scene object (all its components) or one component
  std::string method;
  Value argument;             // fixed argument, when useEventValue is false
  bool useEventValue = false;  // pass the widget's new value instead
  // Calls it; false (with a warning) when the target is gone or has no such method.
  bool Invoke(const Value& eventValue = {}) const;
};

namespace field_detail {
const FieldOps* BoolOps();
const FieldOps* IntOps();
const FieldOps* FloatOps();
const FieldOps* DoubleOps();
const FieldOps* StringOps();
const FieldOps* Vector2Ops();
const FieldOps* Vector3Ops();
const FieldOps* Vector4Ops();
const FieldOps* QuaternionOps();
const FieldOps* ColorOps();
const FieldOps* CurveOps();
const FieldOps* BindingOps();
const FieldOps* MakeRefOps(const RefTarget* target);
// Loads the asset a field names (a resource path or null); raises FieldError when missing.
std::shared_ptr<void> ReadAsset(const nlohmann::json& j, std::type_index type);
void WriteAsset(const void* asset, nlohmann::json& out);

struct EnumData {
  std::vector<std::string> names;
  int (*get)(const void*);
  void (*set)(void*, int);
};
const FieldOps* MakeEnumOps(const EnumData* data);

struct VectorData {
  const FieldOps* element;
  std::size_t (*size)(const void*);
  void (*resize)(void*, std::size_t);
  void* (*at)(void*, std::size_t);
};
const FieldOps* MakeVectorOps(const VectorData* data, const char* typeName);

struct RecordData {
  void (*describe)(void*, Fields&);
};
const FieldOps* MakeRecordOps(const RecordData* data, const char* typeName);

std::string DemangledName(const std::type_info& t);
const FieldOps* LimitedFloatOps(const FloatLimit& limit);
// " (first error line)" of what a nested load logged, or empty.
std::string BecauseOf(const LogCapture& inner);

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept Record = requires(T& t, Fields& f) { t.Describe(f); };
}  // namespace field_detail

class SceneObject;
class Transform;
struct AssetType;

// Asset types (audio clips, materials, textures...) register a loader by resource path.
struct AssetType {
  std::string name;
  std::function<std::shared_ptr<void>(const std::string& path)> load;
};
class AssetTypes {
 public:
  // Registers the loader of T; returns the entry (call once, at static-initialisation time).
  template <class T>
  static const AssetType* Register(const char* name,
                                   std::function<std::shared_ptr<T>(const std::string&)> load);
  template <class T>
  static const AssetType* Find();
  static const AssetType* Find(std::type_index t) { return Get(t); }
  // Resource path an asset was loaded from (empty if unknown).
  static std::string PathOf(const void* asset);
  static void RememberPath(const void* asset, const std::string& path);

 private:
  static const AssetType* Put(std::type_index t, AssetType type);
  static const AssetType* Get(std::type_index t);
};

template <class T>
const FieldOps* FieldOpsFor();

template <class T>
const FieldOps* FieldOpsFor() {
  using namespace field_detail;
  if constexpr (std::is_same_v<T, bool>) return BoolOps();
  else if constexpr (std::is_same_v<T, int>) return IntOps();
  else if constexpr (std::is_same_v<T, float>) return FloatOps();
  else if constexpr (std::is_same_v<T, double>) return DoubleOps();
  else if constexpr (std::is_same_v<T, std::string>) return StringOps();
  else if constexpr (std::is_same_v<T, MethodBinding>) return BindingOps();
  else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    static const VectorData data{
        FieldOpsFor<E>(), [](const void* v) { return static_cast<const T*>(v)->size(); },
        [](void* v, std::size_t n) { static_cast<T*>(v)->resize(n); },
        [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; }};
    static const FieldOps* ops = MakeVectorOps(&data, "array");
    return ops;
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<T>().Get())>>;
    static const RefTarget target = [] {
      RefTarget r{RefTarget::Kind::Component, "", nullptr, typeid(Target)};
      if constexpr (std::is_same_v<Target, SceneObject>) r.kind = RefTarget::Kind::SceneObject;
      else if constexpr (std::is_same_v<Target, Transform>) r.kind = RefTarget::Kind::Transform;
      else if constexpr (std::is_same_v<Target, Object>) r.kind = RefTarget::Kind::SceneObject;
      static const std::string name = DemangledName(typeid(Target));
      r.typeName = name.c_str();
      r.isA = [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; };
      return r;
    }();
    static const FieldOps* ops = MakeRefOps(&target);
    return ops;
  } else if constexpr (IsSharedPtr<T>::value) {
    using A = typename T::element_type;
    static const FieldOps ops{
        "asset",
        [](const FieldOps&, const nlohmann::json& j, void* d, FieldContext&) {
          *static_cast<T*>(d) = std::static_pointer_cast<A>(ReadAsset(j, typeid(A)));
        },
        [](const FieldOps&, const void* s, nlohmann::json& o) { WriteAsset(static_cast<const T*>(s)->get(), o); },
        [](const FieldOps&, const void* s, void* d, FieldContext&) { *static_cast<T*>(d) = *static_cast<const T*>(s); }};
    return &ops;
  } else if constexpr (Record<T>) {
    static const RecordData data{[](void* p, Fields& f) { static_cast<T*>(p)->Describe(f); }};
    static const std::string name = DemangledName(typeid(T));
    static const FieldOps* ops = MakeRecordOps(&data, name.c_str());
    return ops;
  } else {
    return FieldOpsForValueType(static_cast<T*>(nullptr));
  }
}

// Math value types are declared in their own headers; their ops are found by overload.
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
class AnimationCurve;
inline const FieldOps* FieldOpsForValueType(Vector2*) { return field_detail::Vector2Ops(); }
inline const FieldOps* FieldOpsForValueType(Vector3*) { return field_detail::Vector3Ops(); }
inline const FieldOps* FieldOpsForValueType(Vector4*) { return field_detail::Vector4Ops(); }
inline const FieldOps* FieldOpsForValueType(Quaternion*) { return field_detail::QuaternionOps(); }
inline const FieldOps* FieldOpsForValueType(Color*) { return field_detail::ColorOps(); }
inline const FieldOps* FieldOpsForValueType(AnimationCurve*) { return field_detail::CurveOps(); }

template <class T>
void Fields::Field(const char* name, T& value) {
  Add(name, &value, FieldOpsFor<T>());
}
inline void Fields::Field(const char* name, float& value, const FloatLimit& limit) {
  Add(name, &value, field_detail::LimitedFloatOps(limit));
}

template <class E>
void Fields::Enum(const char* name, E& value, std::initializer_list<const char*> names) {
  static const field_detail::EnumData data{
      std::vector<std::string>(names.begin(), names.end()),
      [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); },
      [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); }};
  static const FieldOps* ops = field_detail::MakeEnumOps(&data);
  Add(name, &value, ops);
}

namespace field_detail {
template <class A>
auto ValueAs(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ValueToBool(v);
  else if constexpr (std::is_same_v<D, int>) return ValueToInt(v);
  else if constexpr (std::is_same_v<D, float>) return ValueToFloat(v);
  else return ValueToString(v);
}
}  // namespace field_detail

template <class C>
void Fields::Method(const char* name, void (C::*fn)()) {
  if (!WantsMethods()) return;
  AddMethod(name, [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); });
}
template <class C, class A>
void Fields::Method(const char* name, void (C::*fn)(A)) {
  if (!WantsMethods()) return;
  AddMethod(name, [fn](Component& c, const Value& v) { (static_cast<C&>(c).*fn)(field_detail::ValueAs<A>(v)); });
}
template <class C>
void Fields::Routine(const char* name, ::Routine (C::*fn)()) {
  if (!WantsMethods()) return;
  AddRoutine(name, [fn](Component& c, const Value&) { return (static_cast<C&>(c).*fn)(); });
}
template <class C, class A>
void Fields::Routine(const char* name, ::Routine (C::*fn)(A)) {
  if (!WantsMethods()) return;
  AddRoutine(name, [fn](Component& c, const Value& v) {
    return (static_cast<C&>(c).*fn)(field_detail::ValueAs<A>(v));
  });
}

template <class T>
const AssetType* AssetTypes::Register(const char* name, std::function<std::shared_ptr<T>(const std::string&)> load) {
  return Put(typeid(T), AssetType{name, [load](const std::string& path) -> std::shared_ptr<void> {
                                    std::shared_ptr<T> a = load(path);
                                    if (a) RememberPath(a.get(), path);
                                    return a;
                                  }});
}
template <class T>
const AssetType* AssetTypes::Find() {
  return Get(typeid(T));
}
