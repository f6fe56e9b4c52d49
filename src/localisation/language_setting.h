#pragma once
// The menu's language list: entry 0 English, 1 Chinese, 2 Japanese. It shows the stored language,
// stores the one chosen and has the menu's dictionary rewrite every text in it.
#include <string>

#include "platform/core/core.h"
#include "platform/ui/dropdown.h"

class LanguageSetting : public Component {
 public:
  // The list on the object "LanguageSelectDropDown".
  Ref<Dropdown> langSelector;

  // Shows the stored language's entry and applies it.
  void InitiateLangSelector();
  // The list's change: stores the chosen entry's code and applies it.
  void OnValueChange();
  // The platform's name of the system language (not used for the choice).
  std::string GetSystemLanguage();

  void Describe(Fields& f) override;
  void OnCreate() override;
};
