#pragma once
// Hints name the keys the player has bound: a "{LeftKey}" in a text (likewise "{RightKey}",
// "{ForwardKey}", "{FlyKey}", "{SkillKey}") becomes the key bound to that action, upper-case ("A"
// unless rebound). Every code that writes a dictionary text to the screen passes it through here.
#include <string>
#include <string_view>

namespace KeyHints {
// `text` with each known placeholder replaced; unknown ones and a lone "{" are left as they are.
std::string Fill(std::string_view text);
}  // namespace KeyHints
