#pragma once
// The key-code table: every code in ascending order with its name.
#include <string_view>
#include <vector>

#include "platform/input/input.h"

// Every key code in ascending order (None excluded).
const std::vector<KeyCode>& AllKeyCodeList();
// The name of a key ("" for None or a value that is no key).
std::string_view KeyCodeName(KeyCode code);
// The code named so (exact, lower-case names), KeyCode::None when there is none.
KeyCode KeyCodeFromName(std::string_view name);
// Whether a value is a key code of the table.
bool IsKnownKeyCode(int value);
// Index bound for per-key arrays: every code is below it.
constexpr int kKeyCodeLimit = 512;
