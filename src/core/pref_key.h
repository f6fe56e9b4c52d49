#pragma once
// A preference key with its one stored type. Gameplay code reads and writes the store only through
// the keys declared and built in core/pref_keys.h, so a misspelt key or a read of the wrong
// type does not compile. Each reader passes its own default, as each reader of a key may differ.
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/prefs/prefs.h"

template <class T>
class PrefKey;

namespace PrefKeys::detail {
// The one way to make a key: used by the declarations and builders of pref_keys.h only.
template <class T>
PrefKey<T> Make(std::string name);
}  // namespace PrefKeys::detail

template <class T>
class PrefKey {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                "the store holds ints, floats and strings");

 public:
  // The key as stored.
  const std::string& Name() const { return name_; }

  // The stored value, or `def` when the key is absent (or stored as another type).
  T Get(const T& def) const {
    if constexpr (std::is_same_v<T, int>) return Prefs::GetInt(name_, def);
    else if constexpr (std::is_same_v<T, float>) return Prefs::GetFloat(name_, def);
    else return Prefs::GetString(name_, def);
  }
  void Set(const T& value) const {
    if constexpr (std::is_same_v<T, int>) Prefs::SetInt(name_, value);
    else if constexpr (std::is_same_v<T, float>) Prefs::SetFloat(name_, value);
    else Prefs::SetString(name_, value);
  }
  // A fraction would be cut silently on an int key (1.5 stored as 1).
  template <class U>
    requires(std::is_same_v<T, int> && std::is_floating_point_v<U>)
  T Get(U def) const = delete;
  template <class U>
    requires(std::is_same_v<T, int> && std::is_floating_point_v<U>)
  void Set(U value) const = delete;

  bool Has() const { return Prefs::HasKey(name_); }
  void Delete() const { Prefs::DeleteKey(name_); }

  bool operator==(const PrefKey& other) const { return name_ == other.name_; }

 private:
  explicit PrefKey(std::string name) : name_(std::move(name)) {}
  friend PrefKey PrefKeys::detail::Make<T>(std::string name);
  std::string name_;
};

using IntKey = PrefKey<int>;
using FloatKey = PrefKey<float>;
using StringKey = PrefKey<std::string>;

template <class T>
PrefKey<T> PrefKeys::detail::Make(std::string name) {
  return PrefKey<T>(std::move(name));
}

namespace PrefKeys {
// Deletes every key of the store at once (the menu's history reset).
inline void DeleteAll() { Prefs::DeleteAll(); }
// The preference file (empty when there is no store), and whether this run saves to it: files kept
// beside it are written only when it does.
inline std::filesystem::path StoreFile() { return Prefs::File(); }
inline bool StoreSaves() { return Prefs::Saves(); }
}  // namespace PrefKeys
