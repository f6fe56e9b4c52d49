#include "localisation/language_setting.h"

#include <array>

#include "core/hub.h"
#include "core/pref_keys.h"
#include "localisation/language_management.h"
#include "menu/ui_individual_page.h"
#include "platform/input/input.h"

namespace {
// The list's entries in order.
constexpr std::array<const char*, 3> kCodes = {"en", "ch", "jp"};

// The entry of a language code, -1 for none of the three.
int EntryOf(const std::string& code) {
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (code == kCodes[i]) return static_cast<int>(i);
  }
  return -1;
}

// The list may sit on a page that is hidden when the menu opens.
Dropdown* FindList(const Scene* scene) {
  Dropdown* found = nullptr;
  if (scene) {
    scene->ForEachObject(
        [&](SceneObject& obj) {
          if (!found && obj.Name() == "LanguageSelectDropDown") found = obj.GetComponent<Dropdown>();
        },
        true);
  }
  return found;
}

void ApplyLanguage() {
  SceneObject* hub = Hub::WelcomeManagerObject();
  if (LanguageManagement* dictionary = hub ? hub->GetComponent<LanguageManagement>() : nullptr) {
    // The rewrite puts every listed page back to its default; the list sits on the settings
    // page, so the player is kept on the pages they were on.
    std::vector<std::pair<Ref<SceneObject>, bool>> pages;
    for (UI_individual_page* page : FindObjectsOfType<UI_individual_page>(true)) {
      pages.emplace_back(page->gameObject, page->gameObject->ActiveSelf());
    }
    dictionary->SetLanguage();
    for (const auto& [page, shown] : pages) {
      if (page) page->SetActive(shown);
    }
  } else {
    Log::Warning("LanguageSetting: no LanguageManagement on \"WelcomeManager\" to apply the language");
  }
}
}  // namespace

void LanguageSetting::Describe(Fields& f) {
  f.Field("langSelector", langSelector);
  f.Method("InitiateLangSelector", &LanguageSetting::InitiateLangSelector);
  f.Method("OnValueChange", &LanguageSetting::OnValueChange);
}

void LanguageSetting::OnCreate() {
  if (!langSelector) langSelector = FindList(gameObject->GetScene());
  if (!langSelector) Log::Warning("LanguageSetting: no drop-down list on \"LanguageSelectDropDown\"");
  // The player's choice is kept from one visit of the menu to the next; a first start (or a code
  // no list entry has) gets English.
  if (EntryOf(PrefKeys::Language.Get("")) < 0) PrefKeys::Language.Set("en");
  InitiateLangSelector();
}

void LanguageSetting::InitiateLangSelector() {
  const int entry = EntryOf(PrefKeys::Language.Get("en"));
  if (langSelector) langSelector->SetValueWithoutNotify(entry < 0 ? 0 : entry);
  ApplyLanguage();
}

void LanguageSetting::OnValueChange() {
  Log::Info("changed language!");
  const int entry = langSelector ? langSelector->Value() : -1;
  if (entry >= 0 && entry < static_cast<int>(kCodes.size())) PrefKeys::Language.Set(kCodes[entry]);
  ApplyLanguage();
}

std::string LanguageSetting::GetSystemLanguage() { return Input::SystemLanguage(); }
