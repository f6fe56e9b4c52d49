#pragma once
// The dictionary of changeable texts: loads the language file of the stored language code (phone
// or desktop wording), answers text requests by key and, on a language change, rewrites every text
// object tagged "NormalUIText", opening the hidden panels listed for "ChangableUI" containers so
// their texts are reached, then putting them back to their configured default.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"

class LanguageManagement : public Component {
 public:
  bool IsPhone = false;
  // "Phone/" or "PC/": the folder of the device's wording.
  std::string deviceString;
  // Text key -> text of the current language.
  std::map<std::string, std::string> LanguageDictionary;
  // Container name -> comma-separated names of its hidden children.
  std::map<std::string, std::string> HiddenUIDictionary;
  // Hidden child name -> "true" when it is shown by default.
  std::map<std::string, std::string> HiddenUIConfigDictionary;

  void Describe(Fields& f) override;
  void OnCreate() override;

  // The text of `input_string` as stored (a "$" stays as it is); the key itself when it has none.
  std::string GetChangableText(std::string_view input_string);
  // Reloads the current language and rewrites the scene's tagged texts.
  void SetLanguage();
  // Reloads the language dictionary, then SetLanguage.
  void InitiateLanguage();
  // Refills LanguageDictionary from the file of the stored language code.
  void InitiateLanguageDictionary();
  // Adds the lines of "Language/HiddenUI" and "Language/HiddenUIConfig" to their maps.
  void InitiateUIDictionary();
  // "enable_all" shows every listed hidden child; "set_to_default" applies the configured
  // visibility; anything else does nothing.
  void ConfigHiddenUI(std::string state);
  // The lines of a text resource, carriage returns removed; empty (logged) when it is missing.
  std::vector<std::string> TxtReadAllLines(std::string_view path);
  // The platform's name of the system language.
  std::string GetSystemLanguage();

 private:
  // Adds the kept lines of `path` to `target`; stops at the first malformed line or repeated key.
  // Returns how many were added.
  std::size_t ReadInto(std::string_view path, std::map<std::string, std::string>& target);
  std::set<std::string> warnedEmpty_;  // language files already reported as empty
};
