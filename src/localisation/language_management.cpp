/*
 * Turns the stored language code and text resources into the wording on screen. OnCreate picks the
 * device folder before anything is loaded, because the dictionary path is built from it, then
 * fills the maps and calls SetLanguage. That method opens the hidden children, rewrites the tagged
 * texts, refreshes the difficulty name and level pages, and puts the default visibility back.
 * GetChangableText answers from the same dictionary and may reload it first.
 */
#include "localisation/language_management.h"

#include "localisation/language_file.h"
#include "platform/math/strings.h"

#include <set>

#include "core/pref_keys.h"
#include "localisation/key_hints.h"
#include "menu/new_level.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/ui/text.h"
#include "settings/difficulty_setting.h"

namespace {
// The component of type T on the active object of that name, or nullptr.
template <class T>
T* ComponentOn(std::string_view objectName) {
  SceneObject* obj = SceneObject::Find(objectName);
  return obj ? obj->GetComponent<T>() : nullptr;
}

// A language file holds one entry per line, so a value cannot contain a real line feed; "$" marks
// the place of one.
std::string DollarsToLineBreaks(std::string text) {
  for (char& c : text) {
    if (c == '$') c = '\n';
  }
  return text;
}
}  // namespace

void LanguageManagement::Describe(Fields& f) {
  f.Field("IsPhone", IsPhone);
  f.Field("deviceString", deviceString);
  f.Method("SetLanguage", &LanguageManagement::SetLanguage);
  f.Method("InitiateLanguage", &LanguageManagement::InitiateLanguage);
  f.Method("InitiateLanguageDictionary", &LanguageManagement::InitiateLanguageDictionary);
  f.Method("InitiateUIDictionary", &LanguageManagement::InitiateUIDictionary);
  f.Method("ConfigHiddenUI", &LanguageManagement::ConfigHiddenUI);
}

void LanguageManagement::OnCreate() {
  Log::Info("current language:" + GetSystemLanguage());
  IsPhone = PrefKeys::DeviceIsPhone.Get(0) == 1;
  deviceString = IsPhone ? "Phone/" : "PC/";
  InitiateUIDictionary();
  InitiateLanguageDictionary();
  SetLanguage();
}

std::string LanguageManagement::GetSystemLanguage() { return Input::SystemLanguage(); }

std::vector<std::string> LanguageManagement::TxtReadAllLines(std::string_view path) {
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    Log::Error("LanguageManagement: text resource \"" + std::string(path) + "\" not found");
    return {};
  }
  return LanguageFileLines(*text);
}

std::size_t LanguageManagement::ReadInto(std::string_view path, std::map<std::string, std::string>& target) {
  // A missing resource yields no lines, so the target map stays as it was and the result is 0.
  return ReadLanguageEntries(TxtReadAllLines(path), path, target);
}

void LanguageManagement::InitiateUIDictionary() {
  // These maps are not cleared first: reading again replaces entries with the same key and keeps
  // the rest.
  ReadInto("Language/HiddenUI", HiddenUIDictionary);
  ReadInto("Language/HiddenUIConfig", HiddenUIConfigDictionary);
}

void LanguageManagement::InitiateLanguageDictionary() {
  // Clearing first stops a text of the previous language from surviving where the new file lacks
  // its key.
  LanguageDictionary.clear();
  const std::string code = PrefKeys::Language.Get("ch");
  std::string file;
  if (code == "en") {
    file = "english";
  } else if (code == "ch") {
    file = "chinese";
  } else if (code == "jp") {
    file = "japanese";
  } else {
    Log::Warning("LanguageManagement: unknown language code \"" + code + "\"; using Chinese");
    file = "chinese";
  }
  // With the desktop folder and the code "jp" this gives "Language/PC/japanese".
  const std::string path = "Language/" + deviceString + file;
  // Without texts every key stands in for its text; said once, as small dictionaries are re-read
  // on every request.
  const std::vector<std::string> lines = TxtReadAllLines(path);  // none when missing (logged)
  // The insert comes last in the chain, so a path is recorded only when its file was found but
  // gave no entries, and the warning appears once per path. A missing file has already been
  // logged.
  if (ReadLanguageEntries(lines, path, LanguageDictionary) == 0 && !lines.empty() && warnedEmpty_.insert(path).second)
    Log::Warning("LanguageManagement: " + path + " holds no texts; the keys are shown instead");
}

std::string LanguageManagement::GetChangableText(std::string_view input_string) {
  if (LanguageDictionary.size() <= 2) {
    InitiateLanguageDictionary();
    Log::Info("no dictionary presents!");
  }
  auto it = LanguageDictionary.find(std::string(input_string));
  if (it == LanguageDictionary.end()) {
    Log::Info("no such string in the language dictionary!");
    return std::string(input_string);
  }
  // Placeholders such as "{LeftKey}" are still in the returned text; a caller that displays it has
  // to pass it through KeyHints::Fill.
  return it->second;
}

void LanguageManagement::ConfigHiddenUI(std::string state) {
  const bool enableAll = state == "enable_all";
  if (!enableAll && state != "set_to_default") return;
  for (SceneObject* container : SceneObject::FindAllWithTag("ChangableUI")) {
    auto entry = HiddenUIDictionary.find(container->Name());
    if (entry == HiddenUIDictionary.end()) {
      Log::Error("LanguageManagement: \"" + container->Name() + "\" is tagged ChangableUI but has no entry in Language/HiddenUI");
      continue;
    }
    for (const std::string& name : Split(entry->second, ',')) {
      // An empty name would find the container itself.
      if (name.empty()) continue;
      Transform* child = container->transform.Find(name);
      if (!child) continue;
      bool show = true;
      if (!enableAll) {
        auto config = HiddenUIConfigDictionary.find(name);
        if (config == HiddenUIConfigDictionary.end()) {
          Log::Error("LanguageManagement: hidden child \"" + name + "\" has no entry in Language/HiddenUIConfig; hiding it");
        }
        // Only the exact text "true" shows the child; any other value, or no entry at all, hides
        // it.
        show = config != HiddenUIConfigDictionary.end() && config->second == "true";
      }
      child->Owner()->SetActive(show);
    }
  }
}

void LanguageManagement::SetLanguage() {
  // With fewer than two entries the dictionary counts as not loaded, so the hidden-UI maps are
  // read again too, before ConfigHiddenUI below depends on them.
  if (LanguageDictionary.size() < 2) {
    InitiateUIDictionary();
    InitiateLanguageDictionary();
    Log::Info("no dictionary presents!");
  } else {
    ConfigHiddenUI("enable_all");
    InitiateLanguageDictionary();
  }
  // Tag lookups find active objects only: open every listed panel so its texts are reached.
  ConfigHiddenUI("enable_all");

  for (SceneObject* obj : SceneObject::FindAllWithTag("NormalUIText")) {
    // The object's own name is the text key; an object without an entry keeps the text it has.
    auto it = LanguageDictionary.find(obj->Name());
    if (it == LanguageDictionary.end()) continue;
    Text* text = obj->GetComponent<Text>();
    if (!text) {
      Log::Warning("LanguageManagement: \"" + obj->Path() + "\" is tagged NormalUIText but has no text");
      continue;
    }
    // With the fly key at its default "k", "Press {FlyKey}$to fly" becomes "Press K" and "to fly"
    // on two lines.
    text->text = DollarsToLineBreaks(KeyHints::Fill(it->second));
  }

  // The difficulty name and the level pages follow the language where the scene has them; the
  // level pages are only refreshed when the difficulty setting exists as well.
  if (Difficulty_Setting* difficulty = ComponentOn<Difficulty_Setting>("DifficultySetting")) {
    difficulty->UpdateDifficulty();
    if (NewLevel* levelPages = ComponentOn<NewLevel>("LevelCanvas")) levelPages->GenerateLevelUI();
  }

  // Has to come last: the lookups above find active objects only, so closing the panels earlier
  // could leave texts, the difficulty name or the level pages in the old language.
  ConfigHiddenUI("set_to_default");
}

void LanguageManagement::InitiateLanguage() {
  InitiateLanguageDictionary();
  SetLanguage();
}
