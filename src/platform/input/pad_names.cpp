/*
 * Translates pad buttons and axes to their names and back through two constant arrays, in which a
 * name's position is its enum value. Both directions share the templates Lookup and NameOf, so a
 * new name needs only its enum value and an array entry at the same position.
 */
#include "platform/input/pad_names.h"

#include <array>

namespace {
constexpr std::array<std::string_view, kPadButtonCount> kButtons = {
    "a",         "b",          "x",            "y",             "back", "guide",  "start",  "leftstick",
    "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1",
};
constexpr std::array<std::string_view, kPadAxisCount> kAxes = {"leftx",  "lefty",       "rightx",
                                                               "righty", "lefttrigger", "righttrigger"};

template <class E, std::size_t N>
std::optional<E> Lookup(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // A negative value would turn into a huge unsigned one, so the single test against N refuses
  // both ends.
  const auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : std::string_view{};
}
}  // namespace

std::string_view PadButtonName(PadButton button) { return NameOf(kButtons, button); }
std::optional<PadButton> PadButtonFromName(std::string_view name) { return Lookup<PadButton>(kButtons, name); }
std::string_view PadAxisName(PadAxis axis) { return NameOf(kAxes, axis); }
std::optional<PadAxis> PadAxisFromName(std::string_view name) { return Lookup<PadAxis>(kAxes, name); }
