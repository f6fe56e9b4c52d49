// The level pages through the engine: the unlock rules against stored progress, the page links,
// the final page, regeneration, the level buttons and the menu's first-frame records.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/pref_keys.h"
#include "menu/menu_fixture.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_system.h"
#include "support/scripted_input.h"

namespace {

// Each row writes its progress before the menu's first frame and compares the whole list of open
// levels, so a level opened by mistake fails the row just as a missing one does.
TEST(NewLevelTest, UnlockRulesFollowTheStoredProgress) {
  // Levels: Normal1-10, Timing1-3, Space1, Portal1-2.
  struct Row {
    const char* what;
    // Preference key to stored percent. 100 counts as finished; the row with 99 pins that the rule
    // does not round up.
    std::map<std::string, int> progress;
    // The exact text OpenLevels() returns: names in page order, separated by single spaces.
    const char* open;
    bool finalPage;
  } rows[] = {
      {"nothing played", {}, "Normal1", false},
      {"a finished level opens the next", {{"Normal3Percent", 100}}, "Normal1 Normal4", false},
      {"a level short of 100 opens nothing", {{"Normal3Percent", 99}}, "Normal1", false},
      // Timing1 opens with the Normal button numbered N(Timing) = 3, Space1 with Timing's button 1.
      {"the chain rule page by page", {{"Normal2Percent", 100}}, "Normal1 Normal3 Timing1 Space1", false},
      {"Normal8 opens Timing 1 early", {{"Normal8Percent", 100}}, "Normal1 Normal9 Timing1", false},
      {"Normal10 opens Space 1 and Portal 1", {{"Normal10Percent", 100}}, "Normal1 Space1 Portal1", false},
      {"later levels of a page by their own progress", {{"Timing1Percent", 100}, {"Timing2Percent", 100}},
       "Normal1 Timing2 Timing3", false},
      // Portal1 opens with the Space button numbered N(Portal) = 2, a slot Space leaves unused.
      {"the chain ends at an unused slot", {{"Normal2Percent", 100}, {"Space1Percent", 100}},
       "Normal1 Normal3 Timing1 Space1", false},
      {"the last Portal level opens the final page", {{"Portal2Percent", 100}}, "Normal1", true},
      {"the final level's own progress opens no page", {{"FinalLevel1Percent", 100}}, "Normal1", false},
  };
  // A new TestWorld for each row keeps the progress of one row out of the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestWorld w;
    for (const auto& [key, value] : row.progress) w.prefs().SetInt(key, value);
    FixtureMenu m(w);
    w.Step();
    EXPECT_EQ(m.OpenLevels(), row.open);
    EXPECT_EQ(m.FinalPageReachable(), row.finalPage);
  }
}

// One stored percent, 75 on Normal3, is enough here: it finishes nothing, so the pages stand in
// their starting state while the texts still have a number to show.
TEST(NewLevelTest, PagesShowProgressAndLinkUpOnePageAtATime) {
  TestWorld w;
  w.prefs().SetInt("Normal3Percent", 75);
  FixtureMenu m(w);
  w.Step();
  // The final page is not among the children yet, as no Portal level is finished. The regeneration
  // test sees a fifth child once it is unlocked.
  ASSERT_EQ(m.selection->transform.ChildCount(), 4);
  const char* words[] = {"Normal", "Timing", "Space", "Portal"};
  const int levelCounts[] = {10, 3, 1, 2};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(words[p]);
    SceneObject* page = m.Page(p);
    EXPECT_EQ(page->ActiveSelf(), p == 0) << "only the first page shows";
    // The true argument lets the search include inactive objects, which matters from the second
    // page on because those pages are hidden.
    EXPECT_EQ(FixtureMenu::At(page, "Levels")->GetComponentInChildren<Text>(true)->text,
              m.dictionary->GetChangableText(words[p]));
    // A page has ten button slots whatever its category holds. The surplus ones are hidden, not
    // absent: on the Timing page buttons 1 to 3 are active and 4 to 10 are not.
    for (int n = 1; n <= 10; ++n) {
      EXPECT_EQ(FixtureMenu::Button(page, n)->ActiveSelf(), n <= levelCounts[p]) << n;
    }
    // The ends of the chain hide their outward arrow: no left button on page 0, no right button on
    // page 3 while the final page is closed.
    EXPECT_EQ(FixtureMenu::At(page, "LeftButton")->ActiveSelf(), p > 0);
    EXPECT_EQ(FixtureMenu::At(page, "RightButton")->ActiveSelf(), p < 3);
    if (p > 0) {
      EXPECT_EQ(FixtureMenu::At(page, "LeftButton")->GetComponent<UI_individual_button>()->NextPage.Get(),
                m.Page(p - 1)->GetComponent<UI_individual_page>());
    }
    if (p < 3) {
      EXPECT_EQ(FixtureMenu::At(page, "RightButton")->GetComponent<UI_individual_button>()->NextPage.Get(),
                m.Page(p + 1)->GetComponent<UI_individual_page>());
    }
  }
  // Level buttons hold their scene's index in the list; percent texts read category + n.
  EXPECT_EQ(FixtureMenu::Button(m.Page(0), 1)->GetComponent<LevelButton>()->Level, 3);
  // Normal1 sits at index 3, so the ten Normal levels take 3 to 12, Timing1 is 13 and Timing2 is
  // 14.
  EXPECT_EQ(FixtureMenu::Button(m.Page(1), 2)->GetComponent<LevelButton>()->Level, 14);
  EXPECT_EQ(FixtureMenu::PercentText(m.Page(0), 3), "75%");
  // A level with no stored progress reads as 0%, not as an empty text.
  EXPECT_EQ(FixtureMenu::PercentText(m.Page(0), 4), "0%");
  // Portal has two levels, so its third button is a hidden slot and the helper reports that in
  // place of a percent.
  EXPECT_EQ(FixtureMenu::PercentText(m.Page(3), 3), "(hidden)");
  EXPECT_EQ(FixtureMenu::At(m.Page(2), "Back/BackText")->GetComponent<Text>()->text, m.dictionary->GetChangableText("BACK"));
}

TEST(NewLevelTest, RegenerationReusesThePagesAndFollowsTheUnlockSwitchBothWays) {
  TestWorld w;
  FixtureMenu m(w);
  w.Step();
  // Kept to compare by address after the regenerations: the same pointer means the page was reused
  // and not rebuilt.
  SceneObject* firstPage = m.Page(0);
  EXPECT_EQ(m.OpenLevels(), "Normal1");

  // The switch lives in the preferences and is read again by GenerateLevelUI(), so a change has no
  // effect on the pages until that call.
  w.prefs().SetInt("AccessToAllLevels", 1);
  m.menu->GenerateLevelUI();
  EXPECT_TRUE(m.menu->UnlockAllLevels);
  EXPECT_EQ(m.OpenLevels(),
            "Normal1 Normal2 Normal3 Normal4 Normal5 Normal6 Normal7 Normal8 Normal9 Normal10 Timing1 Timing2 Timing3 "
            "Space1 Portal1 Portal2");
  EXPECT_TRUE(m.FinalPageReachable());
  EXPECT_EQ(m.selection->transform.ChildCount(), 5) << "four category pages and the final page";

  // Moving on a page, then regenerating: back on the first page, the final page hidden.
  m.Page(0)->SetActive(false);
  // Puts the Space page on show by hand, so the next regeneration has something to undo.
  m.Page(2)->SetActive(true);
  w.prefs().SetInt("AccessToAllLevels", 0);
  m.menu->GenerateLevelUI();
  EXPECT_FALSE(m.menu->UnlockAllLevels);
  EXPECT_EQ(m.OpenLevels(), "Normal1");
  EXPECT_FALSE(m.FinalPageReachable());
  // Portal's right button leads to the final page. It must hide again with that page, or the
  // player could still walk to a locked page.
  EXPECT_FALSE(FixtureMenu::At(m.Page(3), "RightButton")->ActiveSelf());
  EXPECT_FALSE(m.FinalPage()->ActiveSelf());
  EXPECT_TRUE(m.Page(0)->ActiveSelf());
  EXPECT_FALSE(m.Page(2)->ActiveSelf());
  EXPECT_EQ(m.Page(0), firstPage);
  EXPECT_EQ(m.selection->transform.ChildCount(), 5) << "nothing added, nothing destroyed";
  // One generation comes from the menu's first frame and two from the explicit calls above, one
  // for each setting of the switch.
  EXPECT_EQ(w.log().Count("Regenerating UI..."), 3);

  // The final page comes back with the last Portal level finished.
  w.prefs().SetInt("Portal2Percent", 100);
  // Progress on the final level is stored beside the finished Portal level, but it is the latter
  // that opens the page, as the unlock table shows.
  w.prefs().SetInt("FinalLevel1Percent", 40);
  m.menu->GenerateLevelUI();
  EXPECT_TRUE(m.FinalPageReachable());
  // The left link has to be in place when the existing page is shown again, so that the player can
  // get back to the Portal page.
  EXPECT_EQ(FixtureMenu::At(m.FinalPage(), "LeftButton")->GetComponent<UI_individual_button>()->NextPage.Get(),
            m.Page(3)->GetComponent<UI_individual_page>());
}

// Portal2 at 100 unlocks the page, and the 64 stored for the final level must appear on the page's
// one button.
TEST(NewLevelTest, TheFinalPageShowsTheFinalLevelsProgress) {
  TestWorld w;
  w.prefs().SetInt("Portal2Percent", 100);
  w.prefs().SetInt("FinalLevel1Percent", 64);
  FixtureMenu m(w);
  w.Step();
  ASSERT_TRUE(m.FinalPageReachable());
  // Reachable does not mean on show: the menu still starts on the first page.
  EXPECT_FALSE(m.FinalPage()->ActiveSelf());
  EXPECT_TRUE(FixtureMenu::Open(m.FinalPage(), 1));
  EXPECT_EQ(FixtureMenu::PercentText(m.FinalPage(), 1), "64%");
}

// The list has no Timing level although Space and Portal follow. N(Timing) is therefore 0, and the
// chain rule's button number turns into the Level0 named in the expected error.
TEST(NewLevelTest, APageListWithoutALaterCategoryStopsWithAnErrorAndTheMenuGoesOn) {
  TestWorld w;
  std::vector<std::string> list = {"Logo", "new_welcome", "Normal1", "Normal2", "Space1", "Portal1"};
  FixtureMenu m(w, list);
  w.Step(2);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "SelectionPanel/Level0/Lock")) << w.log().Dump();
  // The pages before the gap are built.
  EXPECT_EQ(m.OpenLevels().substr(0, 7), "Normal1");
}

// Screen centre of an object under a canvas, for clicks.
Vector2 CentreOf(const SceneObject& obj) { return ScreenRectOfObject(obj, UiSystem::ScreenSize()).Center(); }

// The locked half sends a real click through the input and UI services. The open half calls the
// button's method directly, because its scene index has to be replaced first.
TEST(NewLevelTest, ALockedButtonIgnoresClicksAndAnOpenOneLoadsItsLevel) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  UiService::Install(w.engine());
  FixtureMenu m(w);
  w.Step();
  m.levelCube->Action();
  w.StepSeconds(1);
  // Silences the source after the page change, so that a later IsPlaying() can come from nothing
  // but a click sound.
  m.audio->music->Stop();
  // With no progress stored, Normal2 is locked.
  SceneObject* locked = FixtureMenu::Button(m.Page(0), 2);
  ASSERT_FALSE(FixtureMenu::Open(m.Page(0), 2));
  input.Click(CentreOf(*locked).x, CentreOf(*locked).y);
  w.Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "new_welcome");
  EXPECT_FALSE(m.audio->music->IsPlaying()) << "no click sound";

  // An open button clicks and loads the scene of its index in the engine's own list.
  LevelButton* first = FixtureMenu::Button(m.Page(0), 1)->GetComponent<LevelButton>();
  const auto& list = SceneManager::SceneList();
  const auto practice = std::find(list.begin(), list.end(), "Practice1");
  // Without a match the subtraction below would give the list's size, an index one past its last
  // scene.
  ASSERT_NE(practice, list.end());
  // The fixture's pages number their levels by the fixture's own list, while loading goes by the
  // engine's list, so the button gets an index that is valid there.
  first->Level = static_cast<int>(practice - list.begin());
  first->GoToLevel();
  EXPECT_TRUE(m.audio->music->IsPlaying()) << "the click sound plays";
  // The scene change is seen after the next frame, not straight after GoToLevel().
  w.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Practice1");
}

// The first frame fills in missing records and must leave stored ones alone, so one key binding
// and one older record are set beforehand.
TEST(NewLevelTest, TheFirstFrameWritesTheKeyDefaultsAndTheOlderProgressRecords) {
  TestWorld w;
  w.prefs().SetString("LeftKey", "q");
  w.prefs().SetInt("Level03Percent", 55);
  FixtureMenu m(w);
  w.Step();
  EXPECT_EQ(w.prefs().GetString("LeftKey", ""), "q") << "a stored key stays";
  EXPECT_EQ(w.prefs().GetString("RightKey", ""), "d");
  EXPECT_EQ(w.prefs().GetString("Skill-Releasing", ""), "j");
  for (const char* key : {"Level01Percent", "Level09Percent", "Level10Percent", "Level15Percent"}) {
    EXPECT_TRUE(w.prefs().HasKey(key)) << key;
    // The fallback of -1 tells a stored 0 from a missing record, which a fallback of 0 would hide.
    EXPECT_EQ(w.prefs().GetInt(key, -1), 0) << key;
  }
  EXPECT_EQ(w.prefs().GetInt("Level03Percent", -1), 55);
  // The older records end at 15, so one past the end must not be created.
  EXPECT_FALSE(w.prefs().HasKey("Level16Percent"));
  EXPECT_EQ(w.prefs().GetInt("CompleteAll", -1), 0);

  // Ten finished older records: "CompleteAll" at the next visit.
  TestWorld done;
  // Levels 1 to 10 are enough for "CompleteAll"; records 11 to 15 are left unset here.
  for (int n = 1; n <= 10; ++n) done.prefs().SetInt(PrefKeys::OldProgress(n).Name(), 100);
  FixtureMenu again(done);
  done.Step();
  EXPECT_EQ(done.prefs().GetInt("CompleteAll", -1), 1);
}

TEST(NewLevelTest, KeyFieldsStoreKeysAndRefuseWhatNamesNoKey) {
  TestWorld w;
  FixtureMenu m(w);
  SceneObject* field = w.scene().CreateObject("LeftKeyInputField", &m.canvas->transform);
  auto* input = field->AddComponent<InputField>();
  // The field is attached to the menu by hand and before the first frame, so the menu has it when
  // the option page opens.
  m.menu->LeftKeyInputField = input;
  w.Step();
  m.menu->GoToOptionPage();
  // "a" is the default written in the first frame, which opening the option page copies into the
  // field.
  EXPECT_EQ(input->GetText(), "a");
  m.menu->OnLeftKeyPrefChanged("Q");
  EXPECT_EQ(w.prefs().GetString("LeftKey", ""), "q") << "stored as the key's name";
  m.menu->OnSkillReleasingKeyPrefChanged("K");
  EXPECT_EQ(w.prefs().GetString("Skill-Releasing", ""), "k");
  // Refused input covers an empty text, several words and a single letter outside ASCII.
  for (const char* bad : {"", "not a key", "\u00e9"}) {
    // Puts the bad text into the field first, as typing would. Otherwise the field might still
    // hold "q" and the last check would pass without any restoring.
    input->SetTextWithoutNotify(bad);
    m.menu->OnLeftKeyPrefChanged(bad);
    EXPECT_EQ(w.prefs().GetString("LeftKey", ""), "q") << "\"" << bad << "\" is refused";
    EXPECT_EQ(input->GetText(), "q") << "the field shows the kept key again";
  }
  m.menu->ResetToDefault();
  EXPECT_EQ(w.prefs().GetString("LeftKey", ""), "a");
  EXPECT_EQ(w.prefs().GetString("RightKey", ""), "d");
  EXPECT_EQ(w.prefs().GetString("Skill-Releasing", ""), "j");
  EXPECT_EQ(input->GetText(), "a");
}

TEST(NewLevelTest, TheFrontPageIntroPlaysOncePerRunAndQuitForgetsIt) {
  TestWorld w;
  InstallScriptedInput(w.engine());
  FixtureMenu m(w);
  auto* intro = m.front->AddComponent<Animation>();
  // With automatic play off, a running clip proves that GoToFrontPage() started it.
  intro->playAutomatically = false;
  intro->clip = AnimationClip::Load("Animations/FrontPageIntro");
  w.Step();
  m.menu->GoToFrontPage();
  EXPECT_TRUE(intro->Enabled());
  EXPECT_TRUE(intro->IsPlaying("FrontPageIntro"));
  // This stored mark is what tells the second visit from the first.
  EXPECT_EQ(w.prefs().GetInt("EnteringGame", 0), 1);
  EXPECT_FALSE(Input::CursorVisible()) << "hidden until the intro's end";
  m.menu->GoToFrontPage();
  EXPECT_FALSE(intro->Enabled()) << "the second visit shows the page as it is";
  m.menu->QuitApplication();
  // Quitting removes the mark, so the next run plays the intro again.
  EXPECT_FALSE(w.prefs().HasKey("EnteringGame"));
  EXPECT_TRUE(w.engine().QuitRequested());
}

}  // namespace
