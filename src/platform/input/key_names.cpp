/*
 * Builds one table of key codes and names on first use and answers lookups in both directions from
 * it. BuildTable lists and sorts the pairs, then KeyTable derives from them a code list, an array
 * from code to position and a hash map from name to code. The public functions read that shared
 * table through Table(), which nothing changes once it is built. An unknown code gives an empty
 * name and an unknown name gives KeyCode::None.
 */
#include "platform/input/key_names.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace {

struct KeyEntry {
  KeyCode code;
  std::string name;
};

std::vector<KeyEntry> BuildTable() {
  std::vector<KeyEntry> t;
  auto add = [&](KeyCode c, std::string n) { t.push_back({c, std::move(n)}); };
  add(KeyCode::Backspace, "backspace");
  add(KeyCode::Tab, "tab");
  add(KeyCode::Clear, "clear");
  add(KeyCode::Return, "return");
  add(KeyCode::Pause, "pause");
  add(KeyCode::Escape, "escape");
  add(KeyCode::Space, "space");
  // Printable symbols are named by their character, as the letters are.
  for (int c = 33; c <= 126; ++c) {
    if (c >= 'A' && c <= 'Z') continue;  // no upper-case keys: letters are one key each
    add(static_cast<KeyCode>(c), std::string(1, static_cast<char>(c)));
  }
  add(KeyCode::Delete, "delete");
  // Keypad digits take the codes from 256 up: i = 3 gives 259, named "[3]". The brackets keep it
  // apart from the plain "3" added above.
  for (int i = 0; i <= 9; ++i) add(static_cast<KeyCode>(256 + i), "[" + std::to_string(i) + "]");
  add(KeyCode::KeypadPeriod, "[.]");
  add(KeyCode::KeypadDivide, "[/]");
  add(KeyCode::KeypadMultiply, "[*]");
  add(KeyCode::KeypadMinus, "[-]");
  add(KeyCode::KeypadPlus, "[+]");
  add(KeyCode::KeypadEnter, "enter");
  add(KeyCode::KeypadEquals, "equals");
  add(KeyCode::UpArrow, "up");
  add(KeyCode::DownArrow, "down");
  add(KeyCode::RightArrow, "right");
  add(KeyCode::LeftArrow, "left");
  add(KeyCode::Insert, "insert");
  add(KeyCode::Home, "home");
  add(KeyCode::End, "end");
  add(KeyCode::PageUp, "page up");
  add(KeyCode::PageDown, "page down");
  // i = 0 gives 282, "f1", and i = 14 gives 296, "f15".
  for (int i = 0; i < 15; ++i) add(static_cast<KeyCode>(282 + i), "f" + std::to_string(i + 1));
  add(KeyCode::Numlock, "numlock");
  add(KeyCode::CapsLock, "caps lock");
  add(KeyCode::ScrollLock, "scroll lock");
  add(KeyCode::RightShift, "right shift");
  add(KeyCode::LeftShift, "left shift");
  add(KeyCode::RightControl, "right ctrl");
  add(KeyCode::LeftControl, "left ctrl");
  add(KeyCode::RightAlt, "right alt");
  add(KeyCode::LeftAlt, "left alt");
  add(KeyCode::RightCommand, "right cmd");
  add(KeyCode::LeftCommand, "left cmd");
  add(KeyCode::LeftWindows, "left windows");
  add(KeyCode::RightWindows, "right windows");
  add(KeyCode::AltGr, "alt gr");
  add(KeyCode::Help, "help");
  add(KeyCode::Print, "print screen");
  add(KeyCode::SysReq, "sys req");
  add(KeyCode::Break, "break");
  add(KeyCode::Menu, "menu");
  for (int i = 0; i <= 6; ++i) add(static_cast<KeyCode>(323 + i), "mouse " + std::to_string(i));
  // AllKeyCodeList promises ascending codes, so the order of the add calls above does not matter
  // to callers.
  std::stable_sort(t.begin(), t.end(),
                   [](const KeyEntry& a, const KeyEntry& b) { return a.code < b.code; });
  return t;
}

struct KeyTable {
  std::vector<KeyEntry> entries = BuildTable();
  std::vector<KeyCode> codes;
  std::array<int, kKeyCodeLimit> indexOf{};
  std::unordered_map<std::string, KeyCode> byName;
  KeyTable() {
    // -1 marks a value that is no key; 0 would not do, as it is the position of the first entry.
    indexOf.fill(-1);
    for (size_t i = 0; i < entries.size(); ++i) {
      codes.push_back(entries[i].code);
      // The index is not checked here, so a code added to the table must stay below kKeyCodeLimit.
      indexOf[static_cast<int>(entries[i].code)] = static_cast<int>(i);
      byName.emplace(entries[i].name, entries[i].code);
    }
  }
};

const KeyTable& Table() {
  static const KeyTable table;
  return table;
}

}  // namespace

const std::vector<KeyCode>& AllKeyCodeList() { return Table().codes; }

bool IsKnownKeyCode(int value) {
  // The range tests come first because they guard the array index.
  return value > 0 && value < kKeyCodeLimit && Table().indexOf[value] >= 0;
}

std::string_view KeyCodeName(KeyCode code) {
  int v = static_cast<int>(code);
  if (!IsKnownKeyCode(v)) return {};
  // The view points into the static table, so it stays valid after the call.
  return Table().entries[Table().indexOf[v]].name;
}

KeyCode KeyCodeFromName(std::string_view name) {
  const auto& m = Table().byName;
  auto it = m.find(std::string(name));
  return it == m.end() ? KeyCode::None : it->second;
}
