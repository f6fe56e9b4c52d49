// The menu's language list in the shipped menu scene: a first start gets English, a chosen
// language rewrites the menu (texts, level pages, difficulty name), carries into the levels and is
// still there when the player comes back to the menu.
#include <gtest/gtest.h>

#include "localisation/language_setting.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace {

// The text of the first text widget at or below `path`: an active object's name, then a path below
// it that may cross hidden objects.
std::string TextAt(std::string_view path) {
  const std::size_t slash = path.find('/');
  SceneObject* top = SceneObject::Find(path.substr(0, slash));
  Transform* t = !top ? nullptr : slash == std::string_view::npos ? &top->transform : top->transform.Find(path.substr(slash + 1));
  Text* text = t ? t->Owner()->GetComponentInChildren<Text>(true) : nullptr;
  return text ? text->text : "(no text at " + std::string(path) + ")";
}

// On the settings page, hidden until it is opened.
Dropdown* LanguageList() { return FindObjectOfType<LanguageSetting>(true)->langSelector.Get(); }

TEST(LanguageSettingTest, AFirstStartOpensTheMenuInEnglishAndStoresIt) {
  TestWorld w;
  ASSERT_TRUE(w.Load("new_welcome"));
  w.Step();
  EXPECT_EQ(w.prefs().GetString("Language", ""), "en");
  ASSERT_NE(LanguageList(), nullptr);
  EXPECT_EQ(LanguageList()->Value(), 0);
  EXPECT_EQ(TextAt("LevelCanvas/FrontPage/Actions/Buttons/PlayButton"), "Play");
  EXPECT_EQ(TextAt("LevelCube/LevelSelection/LevelSectionPage(Clone)/Levels"), "Normal Mode");
}

TEST(LanguageSettingTest, AChosenLanguageRewritesTheMenuCarriesIntoLevelsAndIsKept) {
  TestWorld w;
  ASSERT_TRUE(w.Load("new_welcome"));
  w.Step();
  w.log().Clear();
  LanguageList()->SetValue(2);
  EXPECT_TRUE(w.log().Contains("changed language!"));
  EXPECT_EQ(w.prefs().GetString("Language", ""), "jp");
  EXPECT_EQ(TextAt("LevelCanvas/FrontPage/Actions/Buttons/PlayButton"), "プレイ");
  EXPECT_EQ(TextAt("LevelCanvas/StatisticsPage/TotalDeathsLabelRow/TotalDeathsLabel"), "ミスの合計")
      << "texts of hidden pages too";
  EXPECT_EQ(TextAt("LevelCube/LevelSelection/LevelSectionPage(Clone)/Levels"), "ノーマルモード") << "the level pages";
  EXPECT_EQ(TextAt("LevelCanvas/SettingsPage/DifficultySetting/DifficultyText"), "ふつう");
  EXPECT_FALSE(FindObjectOfType<LanguageSetting>(true)->gameObject->GetScene()->Find("LevelCanvas/SettingsPage"))
      << "the hidden pages are hidden again";

  ASSERT_TRUE(w.Load("Practice1"));
  w.Step();
  EXPECT_EQ(TextAt("Canvas/StartingPanel/StartHint"), "A キーと D キーで左右に移動、障害物をよけよう");

  ASSERT_TRUE(w.Load("new_welcome"));
  w.Step();
  EXPECT_EQ(w.prefs().GetString("Language", ""), "jp") << "the choice is kept";
  EXPECT_EQ(LanguageList()->Value(), 2);
  EXPECT_EQ(TextAt("LevelCanvas/FrontPage/Actions/Buttons/PlayButton"), "プレイ");
}

TEST(LanguageSettingTest, AStoredCodeNoEntryHasBecomesEnglish) {
  TestWorld w;
  w.prefs().SetString("Language", "de");
  ASSERT_TRUE(w.Load("new_welcome"));
  w.Step();
  EXPECT_EQ(w.prefs().GetString("Language", ""), "en");
  EXPECT_EQ(LanguageList()->Value(), 0);
  EXPECT_EQ(TextAt("LevelCanvas/FrontPage/Actions/Buttons/PlayButton"), "Play");
}

}  // namespace
