#include "localisation/key_hints.h"

#include <array>
#include <utility>

#include "core/pref_keys.h"
#include "platform/math/strings.h"
#include "platform/prefs/prefs.h"

namespace {
// Each binding with the default its controllers read it with.
const std::array<std::pair<std::string_view, std::string_view>, 5> kBindings = {{
    {PrefKeys::LeftKey, "a"},
    {PrefKeys::RightKey, "d"},
    {PrefKeys::ForwardKey, "w"},
    {PrefKeys::FlyKey, "k"},
    {PrefKeys::SkillKey, "j"},
}};
}  // namespace

std::string KeyHints::Fill(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t close; (close = text.find('}', from)) != std::string_view::npos; from = close + 1) {
    // The placeholder is the innermost "{...}": "{{LeftKey}}" keeps its outer braces.
    const std::size_t open = text.rfind('{', close);
    if (open == std::string_view::npos || open < from) {
      out.append(text.substr(from, close + 1 - from));
      continue;
    }
    out.append(text.substr(from, open - from));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    std::string shown(text.substr(open, close - open + 1));
    for (const auto& [key, def] : kBindings) {
      if (name == key) shown = ToUpper(Prefs::GetString(key, std::string(def)));
    }
    out += shown;
  }
  out.append(text.substr(from));
  return out;
}
