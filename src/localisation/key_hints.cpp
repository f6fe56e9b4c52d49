#include "localisation/key_hints.h"

#include <array>

#include "core/pref_keys.h"
#include "platform/math/strings.h"

namespace {
// A placeholder is the name of its binding's key.
struct Binding {
  const StringKey& key;
  const char* def;  // the default its controllers read it with
};
const std::array<Binding, 5> kBindings = {{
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
    for (const Binding& b : kBindings) {
      if (name == b.key.Name()) shown = ToUpper(b.key.Get(b.def));
    }
    out += shown;
  }
  out.append(text.substr(from));
  return out;
}
