// The shipped text files against the shipped scenes and templates: every language file has the
// same keys (and the keys the code asks for), every text object tagged "NormalUIText" has a text,
// and every "ChangableUI" container has its hidden-panel list with a default for each child.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localisation/language_management.h"
#include "platform/core/scene_loader.h"
#include "platform/backends/entry_points.h"
#include "platform/core/backend_module.h"
#include "platform/ui/text.h"
#include "support/scene_test_access.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kData = fs::path(RUNCUBE_SOURCE_DIR) / "data";

// An object of a scene or template as the loader builds it: name, tag, children (template
// instances expanded, with their name, tag, override and extra-children changes).
struct Node {
  std::string name;
  std::string tag = "Untagged";
  std::vector<Node> children;
};

// Comments in the data files are accepted. A missing or malformed file makes the parse throw,
// which ends the running test as a failure instead of passing with an empty document.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

// Declared ahead because Expand and AddChildren call each other.
Node Expand(const json& j, std::set<std::string>& stack);

// Goes down one level per path part and takes the first child of that name; null if a part has no
// match. Empty parts are skipped, so "" gives the root itself and "A/" gives A. The pointer leads
// into a children vector, so it must not be kept once that vector grows.
Node* FindPath(Node& root, const std::string& path) {
  Node* cur = &root;
  std::size_t from = 0;
  while (cur && from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    if (!part.empty()) {
      auto it = std::find_if(cur->children.begin(), cur->children.end(), [&](const Node& n) { return n.name == part; });
      cur = it == cur->children.end() ? nullptr : &*it;
    }
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return cur;
}

// Changes only what the JSON names, so an instance without a "tag" keeps the tag its template gave
// it.
void ApplyCommon(const json& j, Node& n) {
  if (j.contains("name")) n.name = j["name"].get<std::string>();
  if (j.contains("tag")) n.tag = j["tag"].get<std::string>();
}

void AddChildren(const json& j, Node& n, std::set<std::string>& stack) {
  if (!j.contains("children")) return;
  for (const json& c : j["children"]) n.children.push_back(Expand(c, stack));
}

// Builds the template's tree first and then lays the instance's changes over it: name and tag,
// overrides, extra children. This order lets the instance win over the template. The stack holds
// the templates now being expanded, so that one containing itself is reported instead of recursing
// without end.
Node Expand(const json& j, std::set<std::string>& stack) {
  Node n;
  if (!j.contains("template")) {
    n.name = j.value("name", std::string("GameObject"));
    ApplyCommon(j, n);
    AddChildren(j, n, stack);
    return n;
  }
  const std::string path = j["template"].get<std::string>();
  const fs::path file = kData / (path + ".template.json");
  // The failure is not fatal: an empty, untagged node stands in, and the walk goes on to report
  // further problems in the same run.
  if (stack.count(path) || !fs::exists(file)) {
    ADD_FAILURE() << "template instance " << path << " cannot be expanded";
    return n;
  }
  stack.insert(path);
  n = Expand(ReadJson(file)["root"], stack);
  // Removed again so that siblings may use the same template; only nesting inside itself is
  // refused. Overrides and extra children below are expanded after this, so they may use it too.
  stack.erase(path);
  ApplyCommon(j, n);
  if (j.contains("overrides")) {
    // The JSON object gives its keys sorted, not in file order: "A" comes before "A/B", so a child
    // B added by the first can be reached by the second.
    for (auto it = j["overrides"].begin(); it != j["overrides"].end(); ++it) {
      Node* target = FindPath(n, it.key() == "." ? "" : it.key());
      if (!target) continue;  // the loader reports it
      ApplyCommon(it.value(), *target);
      AddChildren(it.value(), *target, stack);
    }
  }
  AddChildren(j, n, stack);
  return n;
}

using Tagged = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

void Collect(const Node& n, const std::string& path, const std::string& file, Tagged& out) {
  const std::string here = path.empty() ? n.name : path + "/" + n.name;
  out[n.tag].emplace_back(n.name, file + ": " + here);
  for (const Node& c : n.children) Collect(c, here, file, out);
}

// Objects of every scene and template file: tag -> (object name, "file: path").
Tagged TaggedObjects() {
  Tagged out;
  // Templates are walked on their own as well as inside the scenes that use them, so one tagged
  // object can appear several times with different places.
  for (const char* dir : {"Scenes", "Prefabs", "UI"}) {
    if (!fs::exists(kData / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kData / dir)) {
      const std::string name = e.path().filename().string();
      if (!name.ends_with(".scene.json") && !name.ends_with(".template.json")) continue;
      const json doc = ReadJson(e.path());
      const std::string file = fs::relative(e.path(), kData).string();
      std::set<std::string> stack;
      // The stack starts without the file's own path, so a template holding itself is expanded
      // once more before the second meeting is reported.
      if (doc.contains("root")) Collect(Expand(doc["root"], stack), "", file, out);
      if (doc.contains("objects")) {
        for (const json& o : doc["objects"]) Collect(Expand(o, stack), "", file, out);
      }
    }
  }
  return out;
}

// The six language files as the dictionary reads them: "PC/english" -> keys and texts.
struct ShippedTexts {
  ShippedTexts() {
    dict = w.NewScene().CreateObject("GameManager")->AddComponent<LanguageManagement>();
    for (const char* device : {"PC/", "Phone/"}) {
      // Only the first element spells out std::pair; the others take their type from it.
      for (const auto& [code, lang] : {std::pair{"en", "english"}, {"ch", "chinese"}, {"jp", "japanese"}}) {
        // Language and device must be set before the read, which picks the file by them. The
        // result is copied, since the next pass fills the same component again.
        Prefs::SetString("Language", code);
        dict->deviceString = device;
        dict->InitiateLanguageDictionary();
        files[std::string(device) + lang] = dict->LanguageDictionary;
      }
    }
  }
  TestWorld w;
  LanguageManagement* dict;
  std::map<std::string, std::map<std::string, std::string>> files;
};

TEST(LanguageFilesTest, EveryLanguageFileHoldsTheSameKeysAndReadsCleanly) {
  ShippedTexts texts;
  // Reading is what logs the errors, so this covers all six files at once, including repeated
  // keys, which the finished map could no longer show.
  for (const LogLine& l : texts.w.log().Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  ASSERT_EQ(texts.files.size(), 6u);
  const auto& reference = texts.files.at("PC/english");
  // Compared both ways: the first loop finds keys this file lacks, the second finds keys only this
  // file has.
  for (const auto& [file, dict] : texts.files) {
    for (const auto& [key, text] : reference) EXPECT_TRUE(dict.count(key)) << file << " lacks \"" << key << "\"";
    for (const auto& [key, text] : dict) {
      EXPECT_TRUE(reference.count(key)) << file << " has \"" << key << "\", PC/english does not";
      EXPECT_FALSE(text.empty()) << file << ": \"" << key << "\" has no text";
    }
  }
  // The keys the game's code asks for.
  for (const char* key : {"readydisplay", "leveldisplay", "timeoutdisplay", "startdisplay", "Normal", "Timing", "Space",
                          "Portal", "BACK", "easydisplay", "normaldisplay", "harddisplay", "helldisplay",
                          "GyroErrorDisplay", "No Internet!"}) {
    EXPECT_TRUE(reference.count(key)) << "no text for \"" << key << "\"";
  }
  // Desktop files speak of keys, phone files of touches; the ready screen already says how to start.
  for (const char* lang : {"english", "chinese", "japanese"}) {
    SCOPED_TRACE(lang);
    const auto& pc = texts.files.at(std::string("PC/") + lang);
    const auto& phone = texts.files.at(std::string("Phone/") + lang);
    for (const char* key : {"readydisplay", "startdisplay"}) {
      // A byte search is enough for the Chinese and Japanese files too, as an ASCII byte never
      // occurs inside a multi-byte UTF-8 character.
      EXPECT_NE(pc.at(key).find('J'), std::string::npos) << key;
      EXPECT_EQ(phone.at(key).find('J'), std::string::npos) << key;
      EXPECT_NE(pc.at(key), phone.at(key)) << key;
    }
  }
}

// Code points of a UTF-8 text; a malformed byte reads as 0xFFFD.
std::vector<unsigned> CodePoints(const std::string& text) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Number of bytes that follow the lead byte: 0x41 gives 0, 0xE3 gives 2 (0xE3 >> 4 is 14). A
    // continuation byte in lead position gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also catches a character cut off by the end of the text: a three-byte lead at index 4 of a
    // 6-byte text needs index 6. Only one byte is then skipped, so reading can resume at the next
    // lead byte.
    if (extra < 0 || i + extra >= text.size() + (extra == 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte, and each further byte adds six. For E3 81
    // 82: 0xE3 & 0x0F is 3, then 0xC1, then 0x3042.
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

TEST(LanguageFilesTest, EveryCharacterOfEveryTextHasAGlyphInTheWidgetFont) {
  // The widget font is the display module's; loading it opens no window.
  const auto bakesGlyph = BackendModule::Function<BackendEntry::WidgetGlyphFn>("display", BackendEntry::kWidgetGlyph);
  ASSERT_NE(bakesGlyph, nullptr) << "the display module cannot be loaded";
  ShippedTexts texts;
  for (const auto& [file, dict] : texts.files) {
    for (const auto& [key, text] : dict) {
      // The texts are taken as stored, so a "$" that is shown as a line break in tagged texts is
      // tested for a glyph as well.
      for (unsigned cp : CodePoints(text)) {
        EXPECT_TRUE(bakesGlyph(cp)) << file << ": \"" << key << "\" holds U+" << std::hex << cp
                                                 << ", which the widget font does not draw";
      }
    }
  }
}

TEST(LanguageFilesTest, EveryTaggedTextOfTheScenesAndTemplatesHasAText) {
  ShippedTexts texts;
  const auto tagged = TaggedObjects();
  ASSERT_TRUE(tagged.count("NormalUIText")) << "no tagged text found: the walk over data/ is broken";
  // The object's name is the key of its text. It must be in all six files, because language and
  // device decide only at run time which one is read.
  for (const auto& [name, where] : tagged.at("NormalUIText")) {
    for (const auto& [file, dict] : texts.files) {
      EXPECT_TRUE(dict.count(name)) << where << " is tagged NormalUIText; Language/" << file << " has no \"" << name
                                    << "\"";
    }
  }
}

TEST(LanguageFilesTest, EveryChangableUIContainerListsItsHiddenPanelsWithDefaults) {
  ShippedTexts texts;
  const auto& hidden = texts.dict->HiddenUIDictionary;
  const auto& config = texts.dict->HiddenUIConfigDictionary;
  const auto tagged = TaggedObjects();
  ASSERT_TRUE(tagged.count("ChangableUI"));
  for (const auto& [name, where] : tagged.at("ChangableUI")) {
    auto entry = hidden.find(name);
    if (entry == hidden.end()) {
      ADD_FAILURE() << where << " is tagged ChangableUI; Language/HiddenUI has no \"" << name << "\"";
      continue;
    }
    std::size_t from = 0;
    // The bound includes the end of the entry, so a trailing comma is noticed: "A," gives "A" and
    // then, with from at 2, an empty name that fails the check.
    while (from <= entry->second.size()) {
      const std::size_t comma = entry->second.find(',', from);
      const std::string child = entry->second.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      EXPECT_FALSE(child.empty()) << "empty child name in the HiddenUI entry of \"" << name << "\"";
      EXPECT_TRUE(config.count(child)) << "Language/HiddenUIConfig has no \"" << child << "\" (listed for " << name << ")";
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
}

TEST(LanguageFilesTest, TheLevelBaseHudFollowsTheStoredLanguage) {
  // The level base (its hub carries the dictionary), created as a scene load creates it.
  TestWorld w;
  // Stored before the scene is activated, because the dictionary reads its language when it is
  // created.
  Prefs::SetString("Language", "jp");
  Prefs::SetString("LeftKey", "q");
  Scene& scene = w.NewScene("Practice1");
  // The braces nest as a list of one object: {"objects": [{"template": "Prefabs/LevelBase"}]}.
  const json doc = {{"objects", {{{"template", "Prefabs/LevelBase"}}}}};
  std::string error;
  ASSERT_TRUE(SceneLoader::BuildScene(scene, doc, "level base", error)) << error;
  SceneTestAccess::ActivateAll(scene);
  // Gives components that write their own texts, such as the HUD's score, frames to do so before
  // the texts are read.
  w.Step(2);
  SceneObject* hub = SceneObject::Find("GameManager");
  ASSERT_NE(hub, nullptr);
  const LanguageManagement* dict = hub->GetComponent<LanguageManagement>();
  ASSERT_NE(dict, nullptr);
  SceneObject* canvas = SceneObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // Returns a marker with the path instead of following a null pointer, so a renamed object shows
  // as a plain mismatch. Several of the paths below lie inside closed panels, so the lookup has to
  // reach inactive objects.
  auto textOf = [&](const char* path) {
    Transform* t = canvas->transform.Find(path);
    Text* text = t ? t->Owner()->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string("(no text at ") + path + ")";
  };
  // Covers both steps at once: the Japanese text is chosen, then its key placeholders are filled,
  // Q from the stored key and D from the default.
  EXPECT_EQ(textOf("StartingPanel/StartHint"), "Q キーと D キーで左右に移動、障害物をよけよう");
  EXPECT_EQ(textOf("Score"), "準備はいい？J キー長押しでスタート！");
  EXPECT_EQ(textOf("PausedPanel/PausedTitle"), "一時停止中");
  EXPECT_EQ(textOf("LevelCompletePanel/LevelCompleteText"), "ステージクリア！");
  EXPECT_EQ(textOf("TutorialPanel/TutorialCard/TutorialContinueHint"), "何かキーを押して続ける");
  EXPECT_EQ(textOf("TimingResultPanel/ResultCard/NewRecord"), "新記録！");
  EXPECT_EQ(textOf("AdvertisePanel/DeadCountForAdv"), "ミスした回数：X 回") << "the number goes where the X is";
  // The hidden panels were opened for their texts and closed again, before the result panel had
  // anything to show.
  for (const char* panel : {"PausedPanel", "LevelCompletePanel", "TutorialPanel", "TimingResultPanel", "AdvertisePanel",
                            "AdvertiseFinishedPanel", "MobilePanel/SpeedButton", "MobilePanel/SpaceSlider"}) {
    EXPECT_FALSE(canvas->transform.Find(panel)->Owner()->ActiveSelf()) << panel;
  }
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, "LanguageManagement")) << w.log().Dump();
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, "No timing score?!"));
}

}  // namespace
