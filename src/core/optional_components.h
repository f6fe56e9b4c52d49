#pragma once
// The one table of components whose subsystems are not built yet: reached by registered type
// name, read through their described fields, called through their published methods. Absent means
// "not enabled": callers skip. Once a listed type is registered, a test checks that it has the
// listed member; when a type is built, its entry goes and its callers reach it by type.
#include <array>
#include <string>
#include <string_view>

class Component;
class SceneObject;

namespace OptionalComponents {

enum class MemberKind { Type, Method, BoolField };

struct Member {
  std::string_view type;
  std::string_view name;  // empty for MemberKind::Type
  MemberKind kind;
};

// Every subsystem that had an entry has been built; a new one waiting for another adds its rows.
inline constexpr std::array<Member, 0> kAll{};

// The component of m's type on `obj`, or nullptr (also for a null object).
Component* On(const SceneObject* obj, const Member& m);
// m's bool field of `c`; `def` when `c` is null or has no such bool field.
bool ReadBool(const Component* c, const Member& m, bool def);
// Calls m's published method on `c`; false when `c` is null or has none.
bool Call(Component* c, const Member& m);
// Adds a component of m's type to `obj` when the type is registered; nullptr when it is not.
Component* Add(SceneObject& obj, const Member& m);
// Empty when m fits its type, or its type is not registered yet; otherwise what does not fit.
std::string Mismatch(const Member& m);

}  // namespace OptionalComponents
