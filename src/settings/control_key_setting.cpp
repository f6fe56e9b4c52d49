/*
 * Rebinds an action to the next letter typed while its toggle is on. OnUpdate drives it:
 * PressedLetter turns a key that went down into an upper-case letter, Bind writes it to the
 * action's text and store and switches the toggle off, then ExcludeToggles leaves at most one
 * action waiting. The four texts double as the record of letters in use, so Initialize has to fill
 * them before Bind can spot a clash.
 */
#include "settings/control_key_setting.h"

#include <array>

#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/math/strings.h"
#include "settings/settings_lookup.h"

using SettingsLookup::IsOn;
using SettingsLookup::SetOn;

namespace {
constexpr const char* kWho = "ControlKeySetting";

struct Action {
  Ref<Text>& text;
  Ref<Toggle>& toggle;
  const StringKey& key;
};

// A missing text reads as empty, which a one-letter key never equals, so it blocks no letter in
// Bind.
std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string(); }
}  // namespace

void ControlKeySetting::Describe(Fields& f) {
  f.Field("LeftKeyText", LeftKeyText);
  f.Field("RightKeyText", RightKeyText);
  f.Field("SkillKeyText", SkillKeyText);
  f.Field("FlyKeyText", FlyKeyText);
  f.Field("LeftKeyToggle", LeftKeyToggle);
  f.Field("RightKeyToggle", RightKeyToggle);
  f.Field("SkillKeyToggle", SkillKeyToggle);
  f.Field("FlyKeyToggle", FlyKeyToggle);
  f.Field("ToggleGroup", ToggleGroup);
  f.Field("ABC", ABC);
  f.Method("Initialize", &ControlKeySetting::Initialize);
  f.Method("ResetToDefault", &ControlKeySetting::ResetToDefault);
}

void ControlKeySetting::OnCreate() {
  using SettingsLookup::ByName;
  LeftKeyText = ByName<Text>(kWho, "LeftKeyText", "text");
  RightKeyText = ByName<Text>(kWho, "RightKeyText", "text");
  SkillKeyText = ByName<Text>(kWho, "SkillKeyText", "text");
  FlyKeyText = ByName<Text>(kWho, "FlyKeyText", "text");
  LeftKeyToggle = ByName<Toggle>(kWho, "LeftKeyToggle", "toggle");
  RightKeyToggle = ByName<Toggle>(kWho, "RightKeyToggle", "toggle");
  SkillKeyToggle = ByName<Toggle>(kWho, "SkillKeyToggle", "toggle");
  FlyKeyToggle = ByName<Toggle>(kWho, "FlyKeyToggle", "toggle");
  Initialize();
}

void ControlKeySetting::Initialize() {
  const std::array<std::pair<Ref<Text>*, std::string>, 4> shown = {{
      {&LeftKeyText, PrefKeys::LeftKey.Get("A")},
      {&RightKeyText, PrefKeys::RightKey.Get("D")},
      {&SkillKeyText, PrefKeys::SkillKey.Get("J")},
      {&FlyKeyText, PrefKeys::FlyKey.Get("K")},
  }};
  // Upper case matters beyond looks: Bind compares these texts with an upper-case letter, so a
  // stored "a" has to show as "A" to count as taken.
  for (const auto& [text, key] : shown) {
    if (*text) (*text)->text = ToUpper(key);
  }
}

void ControlKeySetting::ResetToDefault() {
  PrefKeys::LeftKey.Set("A");
  PrefKeys::RightKey.Set("D");
  PrefKeys::SkillKey.Set("J");
  PrefKeys::FlyKey.Set("K");
  Initialize();
}

void ControlKeySetting::OnUpdate() {
  if (Input::AnyKeyDown()) {
    const std::string letter = PressedLetter();
    if (!letter.empty()) Bind(letter);
  }
  ExcludeToggles();
}

std::string ControlKeySetting::PressedLetter() const {
  for (KeyCode code : Input::AllKeyCodes()) {
    if (!Input::GetKeyDown(code)) continue;
    // Key names are lower-case; only one-character names can be letters of ABC.
    const std::string name = ToUpper(Input::KeyName(code));
    // The length test also turns away an empty name, which find would report at position 0.
    if (name.size() == 1 && ABC.find(name) != std::string::npos) return name;
  }
  return {};
}

void ControlKeySetting::Bind(const std::string& letter) {
  std::array<Action, 4> actions = {{
      {LeftKeyText, LeftKeyToggle, PrefKeys::LeftKey},
      {RightKeyText, RightKeyToggle, PrefKeys::RightKey},
      {SkillKeyText, SkillKeyToggle, PrefKeys::SkillKey},
      {FlyKeyText, FlyKeyToggle, PrefKeys::FlyKey},
  }};
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (!IsOn(actions[i].toggle)) continue;
    bool free = true;
    for (std::size_t j = 0; j < actions.size(); ++j) {
      // An action's own letter is no clash: with left on "A" and right on "D", a waiting left
      // accepts A again but refuses D.
      if (j != i && TextOf(actions[j].text) == letter) free = false;
    }
    if (!free) continue;
    if (actions[i].text) actions[i].text->text = letter;
    actions[i].key.Set(letter);
    // Ends the wait; with the toggle still on, the next letter typed would replace this binding.
    SetOn(actions[i].toggle, false);
    return;
  }
}

void ControlKeySetting::ExcludeToggles() {
  // The order of this list decides who wins: with left and fly both on, fly goes off.
  const std::array<Ref<Toggle>*, 4> toggles = {&LeftKeyToggle, &RightKeyToggle, &SkillKeyToggle, &FlyKeyToggle};
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (!IsOn(*toggles[i])) continue;
    for (std::size_t j = 0; j < toggles.size(); ++j) {
      if (j != i) SetOn(*toggles[j], false);
    }
    return;
  }
}
