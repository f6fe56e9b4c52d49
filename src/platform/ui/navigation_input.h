#pragma once
// The commands that move and use the widget focus, and where they come from. The widgets read
// only these, so the keyboard today and a game pad later drive them the same way.
#include <cstdint>
#include <functional>

enum class NavCommand : std::uint8_t { Up, Down, Left, Right, Next, Previous, Submit, Cancel };

// One frame's commands (each at most once).
class NavCommands {
 public:
  void Add(NavCommand c) { bits_ |= Bit(c); }
  bool Has(NavCommand c) const { return (bits_ & Bit(c)) != 0; }
  bool Empty() const { return bits_ == 0; }
  // Up, Down, Left, Right, Next or Previous.
  bool Moves() const;
  NavCommands& operator|=(NavCommands o) {
    bits_ |= o.bits_;
    return *this;
  }

 private:
  static std::uint16_t Bit(NavCommand c) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(c)); }
  std::uint16_t bits_ = 0;
};

// Arrows move, Tab / Shift+Tab go to the next / previous, Enter or Space submit, Escape cancels.
// A held arrow repeats after a short delay. During text entry the field keeps letters, Space,
// arrows and Enter, so only Tab and Escape become commands.
class KeyboardNavigation {
 public:
  // Initial delay and interval of a held arrow's repeats, in real seconds.
  static constexpr float kRepeatDelay = 0.45f;
  static constexpr float kRepeatInterval = 0.1f;

  // This frame's commands; `realDt` is the frame's unscaled time.
  NavCommands Read(float realDt, bool textEntry);

 private:
  int repeating_ = -1;  // the held arrow's command, -1 for none
  float repeatIn_ = 0;
};

// Other devices (a game pad) add their commands every frame. A source lives until removed.
using NavCommandSource = std::function<NavCommands()>;
// Adds a source; returns an id for RemoveNavCommandSource.
int AddNavCommandSource(NavCommandSource source);
void RemoveNavCommandSource(int id);
// What every added source gives this frame.
NavCommands ReadNavCommandSources();
