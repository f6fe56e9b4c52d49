/*
 * Turns key states into navigation commands and merges in those of registered sources.
 * KeyboardNavigation keeps one repeating arrow and its countdown between calls, so Read must run
 * once per frame. Sources sit in one shared list, are called in the order added, and have their
 * results combined as bits, so duplicates collapse.
 */
#include "platform/ui/navigation_input.h"

#include <utility>
#include <vector>

#include "platform/input/input.h"

bool NavCommands::Moves() const {
  for (NavCommand c : {NavCommand::Up, NavCommand::Down, NavCommand::Left, NavCommand::Right, NavCommand::Next,
                       NavCommand::Previous}) {
    if (Has(c)) return true;
  }
  return false;
}

NavCommands KeyboardNavigation::Read(float realDt, bool textEntry) {
  NavCommands out;
  if (Input::GetKeyDown(KeyCode::Tab)) {
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    out.Add(shift ? NavCommand::Previous : NavCommand::Next);
  }
  if (Input::GetKeyDown(KeyCode::Escape)) out.Add(NavCommand::Cancel);
  if (textEntry) {
    // Forgets the held arrow, so it does not go on repeating when text entry ends.
    repeating_ = -1;
    return out;
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
      Input::GetKeyDown(KeyCode::Space)) {
    out.Add(NavCommand::Submit);
  }
  static constexpr std::pair<KeyCode, NavCommand> kArrows[] = {{KeyCode::UpArrow, NavCommand::Up},
                                                               {KeyCode::DownArrow, NavCommand::Down},
                                                               {KeyCode::LeftArrow, NavCommand::Left},
                                                               {KeyCode::RightArrow, NavCommand::Right}};
  for (const auto& [key, command] : kArrows) {
    if (!Input::GetKeyDown(key)) continue;
    out.Add(command);
    // The latest arrow pressed is the one that repeats.
    repeating_ = static_cast<int>(command);
    repeatIn_ = kRepeatDelay;
  }
  if (repeating_ >= 0) {
    // Indexing works because kArrows lists the arrows in the same order as NavCommand, starting at
    // Up. Reordering either one breaks it.
    const KeyCode held = kArrows[repeating_ - static_cast<int>(NavCommand::Up)].first;
    if (!Input::GetKey(held)) {
      // Another arrow still held does not take over; it needs a new press.
      repeating_ = -1;
    } else if (!Input::GetKeyDown(held)) {
      repeatIn_ -= realDt;
      if (repeatIn_ <= 0) {
        out.Add(static_cast<NavCommand>(repeating_));
        // Adding the interval keeps the overshoot, so the average rate holds. With 0.1 s frames
        // the 0.45 s delay reaches -0.05 on the fifth frame, and the next repeat is due in 0.05 s.
        repeatIn_ += kRepeatInterval;
        if (repeatIn_ <= 0) repeatIn_ = kRepeatInterval;  // a long frame repeats once, not in a burst
      }
    }
  }
  return out;
}

namespace {
struct SourceEntry {
  int id;
  NavCommandSource source;
};

std::vector<SourceEntry>& Sources() {
  static std::vector<SourceEntry> sources;
  return sources;
}
}  // namespace

int AddNavCommandSource(NavCommandSource source) {
  static int nextId = 1;
  Sources().push_back({nextId, std::move(source)});
  // Ids count up from 1 and are not reused, so a stale id cannot remove a later source.
  return nextId++;
}

void RemoveNavCommandSource(int id) {
  std::erase_if(Sources(), [id](const SourceEntry& e) { return e.id == id; });
}

NavCommands ReadNavCommandSources() {
  NavCommands out;
  const std::vector<SourceEntry> sources = Sources();  // a source may remove itself
  for (const SourceEntry& e : sources) {
    // An empty std::function would throw when called, so it is skipped.
    if (e.source) out |= e.source();
  }
  return out;
}
