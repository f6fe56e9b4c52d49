// LanguageManagement through the engine: the line format of the text files, the choice of file by
// language code and device, text requests, the rewrite of tagged texts and the hidden-panel rules.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "core/hub.h"
#include "hud/game_ui.h"
#include "localisation/language_management.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

// A data root of its own holding the given text files (paths relative to the root), with empty
// hidden-UI files unless given, and a headless world reading from it.
struct LanguageWorld {
  explicit LanguageWorld(std::map<std::string, std::string> files = {}) {
    static std::atomic<int> counter{0};
    root = fs::temp_directory_path() /
           ("runcube-lang-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    files.try_emplace("Language/HiddenUI.txt", "");
    files.try_emplace("Language/HiddenUIConfig.txt", "");
    for (const auto& [path, content] : files) {
      fs::create_directories((root / path).parent_path());
      std::ofstream(root / path, std::ios::binary) << content;
    }
    world = std::make_unique<TestWorld>(root);
    world->NewScene("Normal1");
  }
  ~LanguageWorld() {
    world.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // The dictionary on a new "GameManager" object; its creation runs at once.
  LanguageManagement* AddDictionary(const std::string& hub = "GameManager") {
    return world->scene().CreateObject(hub)->AddComponent<LanguageManagement>();
  }
  // An object with a text widget, optionally tagged and under a parent.
  Text* AddText(const std::string& name, const std::string& tag, SceneObject* parent = nullptr,
                const std::string& initial = "unchanged") {
    SceneObject* o = Object(name, parent);
    o->SetTag(tag);
    Text* t = o->AddComponent<Text>();
    t->text = initial;
    return t;
  }
  SceneObject* Object(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = world->scene().CreateObject(name);
    if (parent) o->transform.SetParent(&parent->transform);
    return o;
  }
  LogCapture& log() { return world->log(); }
  bool AnyError() const {
    for (const LogLine& l : world->log().Lines()) {
      if (l.level == LogLevel::Error) return true;
    }
    return false;
  }

  fs::path root;
  std::unique_ptr<TestWorld> world;
};

// Three entries or more, so requests do not reload the file.
const std::string kFiller = "fill1|x\nfill2|y\nfill3|z\n";

TEST(LanguageManagementTest, LineFormatRules) {
  const std::string text =
      "win|windows\r\n"
      "#comment|hidden\r\n"
      " #blank|kept\n"
      "\n"
      " \n"
      "  \n"
      "three|second|third\n"
      "empty|\n"
      "pad | spaced \n"
      "last|after the blank lines";
  LanguageWorld lw({{"Language/PC/chinese.txt", kFiller + text}});
  LanguageManagement* dict = lw.AddDictionary();

  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"win", "windows"},                // carriage return removed
      {" #blank", "kept"},               // a blank before "#": not a comment, the blank is in the key
      {"three", "second"},               // further fields ignored
      {"empty", ""},                     // nothing after "|"
      {"pad ", " spaced "},              // nothing trimmed
      {"last", "after the blank lines"}, // empty, one-blank and two-blank lines skipped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dict->GetChangableText(c.key), c.expected) << c.key;
  }
  EXPECT_FALSE(dict->LanguageDictionary.count("#comment"));
  EXPECT_FALSE(dict->LanguageDictionary.count("pad"));
  EXPECT_FALSE(lw.AnyError()) << lw.log().Dump();

  // A key without a text answers with itself.
  lw.log().Clear();
  EXPECT_EQ(dict->GetChangableText("#comment"), "#comment");
  EXPECT_TRUE(lw.log().Contains("no such string in the language dictionary!"));
}

TEST(LanguageManagementTest, WindowsAndUnixLineEndingsReadTheSame) {
  const std::string unix = "a|one\nb|two words\n# note\nc|three\n";
  std::string windows;
  for (char c : unix) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  LanguageWorld lw({{"Language/PC/chinese.txt", unix}, {"Language/PC/english.txt", windows}});
  LanguageManagement* dict = lw.AddDictionary();
  const auto fromUnix = dict->LanguageDictionary;
  Prefs::SetString("Language", "en");
  dict->InitiateLanguageDictionary();
  EXPECT_EQ(dict->LanguageDictionary, fromUnix);
  EXPECT_EQ(fromUnix.size(), 3u);
}

TEST(LanguageManagementTest, MalformedLinesStopTheReadAndAreLogged) {
  struct Case {
    const char* name;
    const char* file;
    const char* error;
  } cases[] = {
      {"line without a bar", "a|1\nb|2\nno bar here\nc|3\n", "line 3 has no \"|\""},
      {"repeated key", "a|1\nb|2\na|9\nc|3\n", "line 3 repeats the key \"a\""},
      {"three blanks are not a blank line", "a|1\nb|2\n   \nc|3\n", "line 3 has no \"|\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LanguageWorld lw({{"Language/PC/chinese.txt", std::string(c.file)}});
    LanguageManagement* dict = lw.AddDictionary();
    EXPECT_TRUE(lw.log().Contains(LogLevel::Error, c.error)) << lw.log().Dump();
    // Lines before the fault are kept, the first text wins, nothing after it is read.
    EXPECT_EQ(dict->LanguageDictionary.at("a"), "1");
    EXPECT_EQ(dict->LanguageDictionary.at("b"), "2");
    EXPECT_FALSE(dict->LanguageDictionary.count("c"));
  }
}

TEST(LanguageManagementTest, FileChosenByLanguageCodeAndDevice) {
  std::map<std::string, std::string> files;
  for (const char* device : {"PC", "Phone"}) {
    for (const char* lang : {"english", "chinese", "japanese"}) {
      files["Language/" + std::string(device) + "/" + lang + ".txt"] =
          kFiller + "which|" + device + "/" + lang + "\n";
    }
  }
  struct Case {
    const char* code;  // nullptr: nothing stored
    int phone;
    const char* expected;
  } cases[] = {
      {"en", 0, "PC/english"},   {"ch", 0, "PC/chinese"},    {"jp", 0, "PC/japanese"},
      {nullptr, 0, "PC/chinese"}, {"en", 1, "Phone/english"}, {"jp", 1, "Phone/japanese"},
      {nullptr, 1, "Phone/chinese"},
      {"fr", 0, "PC/chinese"},  // an unknown code falls back to Chinese
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code ? c.code : "(none)") + (c.phone ? " phone" : " pc"));
    LanguageWorld lw(files);
    if (c.code) Prefs::SetString("Language", c.code);
    Prefs::SetInt("DeviceIsPhone", c.phone);
    LanguageManagement* dict = lw.AddDictionary();
    EXPECT_EQ(dict->IsPhone, c.phone == 1);
    EXPECT_EQ(dict->deviceString, c.phone ? "Phone/" : "PC/");
    EXPECT_EQ(dict->GetChangableText("which"), c.expected);
    EXPECT_TRUE(lw.log().Contains(LogLevel::Info, "current language:"));
    EXPECT_FALSE(lw.AnyError()) << lw.log().Dump();
  }
}

TEST(LanguageManagementTest, DollarIsALineBreakOnlyInTaggedTexts) {
  LanguageWorld lw({{"Language/PC/chinese.txt", kFiller + "Greeting|Hello$World\n"}});
  Text* tagged = lw.AddText("Greeting", "NormalUIText");
  Text* untagged = lw.AddText("Greeting", "Untagged");
  Text* otherName = lw.AddText("Farewell", "NormalUIText");
  LanguageManagement* dict = lw.AddDictionary();

  EXPECT_EQ(tagged->text, "Hello\nWorld");
  EXPECT_EQ(untagged->text, "unchanged");
  EXPECT_EQ(otherName->text, "unchanged");
  EXPECT_EQ(dict->GetChangableText("Greeting"), "Hello$World");
}

TEST(LanguageManagementTest, SmallDictionaryReloadsOnEveryRequest) {
  const std::string two = "a|chinese a\nb|chinese b\n";
  {
    LanguageWorld lw({{"Language/PC/chinese.txt", two}, {"Language/PC/english.txt", "a|english a\nb|english b\n"}});
    LanguageManagement* dict = lw.AddDictionary();
    lw.log().Clear();

    EXPECT_EQ(dict->GetChangableText("a"), "chinese a");
    EXPECT_EQ(dict->GetChangableText("b"), "chinese b");
    EXPECT_EQ(lw.log().Count("no dictionary presents!"), 2);
    // Each request reads the file again, so a changed language shows at the next request.
    Prefs::SetString("Language", "en");
    EXPECT_EQ(dict->GetChangableText("a"), "english a");
    EXPECT_EQ(lw.log().Count("no dictionary presents!"), 3);
  }
  {
    // Three entries are enough: no reload.
    LanguageWorld lw({{"Language/PC/chinese.txt", two + "c|chinese c\n"}});
    LanguageManagement* dict = lw.AddDictionary();
    lw.log().Clear();
    EXPECT_EQ(dict->GetChangableText("a"), "chinese a");
    EXPECT_FALSE(lw.log().Contains("no dictionary presents!"));
  }
}

TEST(LanguageManagementTest, ALanguageFileWithoutTextsIsReportedOnce) {
  for (const char* empty : {"", "# only a comment\r\n\r\n"}) {
    LanguageWorld lw({{"Language/PC/chinese.txt", std::string(empty)}});
    LanguageManagement* dict = lw.AddDictionary();
    EXPECT_EQ(dict->GetChangableText("Title"), "Title");
    EXPECT_EQ(dict->GetChangableText("Title"), "Title");
    EXPECT_EQ(lw.log().Count("Language/PC/chinese holds no texts"), 1) << lw.log().Dump();
    EXPECT_FALSE(lw.AnyError());
  }
}

TEST(LanguageManagementTest, MissingFilesLeaveKeysStandingInForTexts) {
  LanguageWorld lw;
  Text* tagged = lw.AddText("Title", "NormalUIText");
  LanguageManagement* dict = lw.AddDictionary();
  EXPECT_TRUE(lw.log().Contains(LogLevel::Error, "\"Language/PC/chinese\" not found")) << lw.log().Dump();
  EXPECT_EQ(tagged->text, "unchanged");
  EXPECT_EQ(dict->GetChangableText("Title"), "Title");
  EXPECT_TRUE(lw.log().Contains("no such string in the language dictionary!"));
}

// A "Canvas" container with a hidden pause panel (default hidden) holding a tagged text, a
// hint panel shown by default, and a nested panel listed by path.
struct HiddenPanels {
  explicit HiddenPanels(const std::string& hiddenUI = "Canvas|PausedPanel,Hint,Deep/Inner,Missing\n",
                        const std::string& config = "PausedPanel|false\nHint|true\nDeep/Inner|false\nMissing|true\n")
      : lw({{"Language/PC/chinese.txt", kFiller + "PausedTitle|Paused$now\n"},
            {"Language/PC/english.txt", kFiller + "PausedTitle|Pause (en)\n"},
            {"Language/HiddenUI.txt", hiddenUI},
            {"Language/HiddenUIConfig.txt", config}}) {
    canvas = lw.Object("Canvas");
    canvas->SetTag("ChangableUI");
    paused = lw.Object("PausedPanel", canvas);
    title = lw.AddText("PausedTitle", "NormalUIText", paused);
    hint = lw.Object("Hint", canvas);
    inner = lw.Object("Inner", lw.Object("Deep", canvas));
    paused->SetActive(false);
    hint->SetActive(false);
  }
  LanguageWorld lw;
  SceneObject* canvas;
  SceneObject* paused;
  Text* title;
  SceneObject* hint;
  SceneObject* inner;
};

TEST(LanguageManagementTest, TextsInsideHiddenPanelsAreRewrittenAndPanelsReturnToDefault) {
  HiddenPanels ui;
  LanguageManagement* dict = ui.lw.AddDictionary();
  EXPECT_EQ(ui.title->text, "Paused\nnow");
  EXPECT_FALSE(ui.paused->ActiveSelf());
  EXPECT_TRUE(ui.hint->ActiveSelf());
  EXPECT_FALSE(ui.inner->ActiveSelf());
  EXPECT_FALSE(ui.lw.AnyError()) << ui.lw.log().Dump();  // a listed child that is not there is skipped

  // A language change while the pause panel is open closes it again.
  ui.paused->SetActive(true);
  ui.hint->SetActive(false);
  Prefs::SetString("Language", "en");
  dict->SetLanguage();
  EXPECT_EQ(ui.title->text, "Pause (en)");
  EXPECT_FALSE(ui.paused->ActiveSelf());
  EXPECT_TRUE(ui.hint->ActiveSelf());

  // Only the two named states act.
  ui.paused->SetActive(true);
  dict->ConfigHiddenUI("something else");
  EXPECT_TRUE(ui.paused->ActiveSelf());
  dict->ConfigHiddenUI("enable_all");
  EXPECT_TRUE(ui.hint->ActiveSelf() && ui.inner->ActiveSelf());
  dict->ConfigHiddenUI("set_to_default");
  EXPECT_FALSE(ui.paused->ActiveSelf() || ui.inner->ActiveSelf());
}

TEST(LanguageManagementTest, GapsInTheHiddenUIFilesAreLoggedAndTheChangeGoesOn) {
  {
    SCOPED_TRACE("container without an entry");
    HiddenPanels ui("Other|PausedPanel\n");
    ui.lw.AddDictionary();
    EXPECT_TRUE(ui.lw.log().Contains(LogLevel::Error, "\"Canvas\" is tagged ChangableUI but has no entry"));
    // The panel cannot be reached, the visible texts are still rewritten.
    EXPECT_EQ(ui.title->text, "unchanged");
    EXPECT_FALSE(ui.paused->ActiveSelf());
  }
  {
    SCOPED_TRACE("child without a default");
    HiddenPanels ui("Canvas|PausedPanel,Hint\n", "PausedPanel|true\n");
    ui.lw.AddDictionary();
    EXPECT_TRUE(ui.lw.log().Contains(LogLevel::Error, "\"Hint\" has no entry in Language/HiddenUIConfig"));
    EXPECT_EQ(ui.title->text, "Paused\nnow");
    EXPECT_TRUE(ui.paused->ActiveSelf());
    EXPECT_FALSE(ui.hint->ActiveSelf());
  }
}

TEST(LanguageManagementTest, SmallDictionaryReReadsTheHiddenUIFilesWithoutErrors) {
  // Fewer than two texts: SetLanguage reads the hidden-UI files again into the same maps.
  LanguageWorld lw({{"Language/PC/chinese.txt", "only|one\n"},
                    {"Language/HiddenUI.txt", "Canvas|Panel\n"},
                    {"Language/HiddenUIConfig.txt", "Panel|false\n"}});
  SceneObject* canvas = lw.Object("Canvas");
  canvas->SetTag("ChangableUI");
  SceneObject* panel = lw.Object("Panel", canvas);
  LanguageManagement* dict = lw.AddDictionary();
  dict->SetLanguage();
  EXPECT_FALSE(lw.AnyError()) << lw.log().Dump();
  EXPECT_EQ(dict->HiddenUIDictionary.size(), 1u);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(lw.log().Contains("no dictionary presents!"));
}

TEST(LanguageManagementTest, TextRequestsOfOtherComponentsUseTheHubDictionary) {
  const std::string texts = kFiller + "readydisplay|Ready?\nleveldisplay|Level\n";
  {
    SCOPED_TRACE("level hub");
    LanguageWorld lw({{"Language/PC/chinese.txt", texts}});
    EXPECT_EQ(Hub::ShownText("readydisplay"), "readydisplay");
    lw.AddDictionary("GameManager");
    EXPECT_EQ(Hub::ShownText("readydisplay"), "Ready?");
  }
  {
    SCOPED_TRACE("menu hub");
    LanguageWorld lw({{"Language/PC/chinese.txt", texts}});
    lw.AddDictionary("WelcomeManager");
    EXPECT_EQ(Hub::ShownText("leveldisplay"), "Level");
  }
  {
    SCOPED_TRACE("the HUD's ready and level texts");
    LanguageWorld lw({{"Language/PC/chinese.txt", texts}});
    lw.AddDictionary("GameManager");
    SceneObject* canvas = lw.Object("Canvas");
    Text* score = lw.AddText("Score", "Untagged", canvas);
    Text* levelText = lw.AddText("LevelText", "Untagged", canvas);
    GameUI* ui = canvas->AddComponent<GameUI>();
    ui->score = score;
    ui->LevelText = levelText;
    lw.world->Step(1);
    EXPECT_EQ(score->text, "Ready?");
    EXPECT_EQ(levelText->text, "Level  0");  // no level identity in this scene
  }
}

}  // namespace
