// The shipped logo and menu scenes as the game runs them.
#include <gtest/gtest.h>

#include "core/end_of_level.h"
#include "hud/game_ui.h"
#include "menu/level_button.h"
#include "menu/logo_display.h"
#include "menu/new_level.h"
#include "platform/prefs/prefs_store.h"
#include "platform/video/video_player.h"
#include "support/test_world.h"

namespace {

// Follows the logo scene along its timeline: the intro clip starts the video, the fade begins
// after BlackFadeInDelay, and the menu is loaded when the fade is over.
TEST(ShippedMenuTest, TheLogoScenePlaysItsVideoFadesAndOpensTheMenu) {
  TestWorld w;
  ASSERT_TRUE(w.Load("Logo"));
  VideoPlayer* video = FindObjectOfType<VideoPlayer>();
  ASSERT_NE(video, nullptr);
  LogoDisplay* logo = FindObjectOfType<LogoDisplay>();
  ASSERT_NE(logo, nullptr);
  w.Step(2);
  EXPECT_FALSE(video->IsPlaying()) << "the intro clip starts it";
  w.StepSeconds(0.3f);
  EXPECT_TRUE(video->IsPlaying());
  EXPECT_FALSE(logo->anim->IsPlaying()) << "the fade waits for its delay";
  // Waits for the delay set in the scene, so the test keeps its timing if that value changes.
  w.StepSeconds(logo->BlackFadeInDelay);
  EXPECT_TRUE(logo->anim->IsPlaying(logo->anim->ClipName()));
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, "")) << w.log().Dump();
  w.StepSeconds(1.5f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "new_welcome");
}

TEST(ShippedMenuTest, ClearHistoryDeletesEveryPreferenceAndReloadsTheMenu) {
  TestWorld w;
  w.prefs().SetInt("Normal3Percent", 100);
  w.prefs().SetFloat("GeneralVolume", 0.2f);
  ASSERT_TRUE(w.Load("new_welcome"));
  w.Step();
  // A Ref turns false once its object is destroyed. The check after the reload relies on this; a
  // raw pointer would dangle there.
  Ref<NewLevel> menu = FindObjectOfType<NewLevel>();
  ASSERT_TRUE(menu);
  menu->ClearHistory();
  w.Step();
  EXPECT_FALSE(w.prefs().HasKey("Normal3Percent"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "new_welcome");
  EXPECT_FALSE(menu) << "the menu was loaded again";
  // The reloaded menu needs a frame of its own before the first-start values are back in the
  // preferences.
  w.Step();
  EXPECT_FLOAT_EQ(w.prefs().GetFloat("GeneralVolume", -1), 0.7f) << "first-start values again";
  EXPECT_EQ(w.prefs().GetString("LeftKey", ""), "a");
}

TEST(ShippedMenuTest, TheMenuOpensWithoutAnErrorAndItsFinalPageLeadsToTheFinalLevel) {
  TestWorld w;
  // Unlocking everything makes the menu build the final page, which is looked up below.
  w.prefs().SetInt("AccessToAllLevels", 1);
  ASSERT_TRUE(w.Load("new_welcome"));
  w.Step(3);
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, "")) << w.log().Dump();
  // The logo's black fades off the menu and then hides itself.
  SceneObject* fade = SceneObject::Find("LevelCanvas/Fade");
  ASSERT_NE(fade, nullptr);
  // Gives the fade time to run out before its object is expected to be inactive.
  w.StepSeconds(0.6f);
  EXPECT_FALSE(fade->ActiveSelf());
  NewLevel* menu = FindObjectOfType<NewLevel>();
  ASSERT_NE(menu, nullptr);
  Transform* finalPage = menu->LevelSelection->transform.Find("FinalLevelPage(Clone)");
  ASSERT_NE(finalPage, nullptr);
  const auto& list = SceneManager::SceneList();
  const auto final = std::find(list.begin(), list.end(), "FinalLevel1");
  ASSERT_NE(final, list.end()) << "the final level is in the scene list";
  EXPECT_EQ(finalPage->Find("SelectionPanel/Level1")->Owner()->GetComponent<LevelButton>()->Level, final - list.begin());
}

TEST(ShippedMenuTest, EveryLevelOfTheListLeadsBackToTheMenu) {
  // The list is returned by value because the world it is read in is gone when the lambda ends.
  const std::vector<std::string> list = [] {
    TestWorld w;
    return SceneManager::SceneList();
  }();
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], "Logo");
  EXPECT_EQ(list[1], "new_welcome");
  int levels = 0;
  // Starts after the logo and the menu, which are checked by name above and are not levels.
  for (std::size_t i = 2; i < list.size(); ++i) {
    SCOPED_TRACE(list[i]);
    TestWorld w;
    ASSERT_TRUE(w.Load(list[i]));
    w.Step();
    // Inactive objects are included, so a level whose HUD is hidden at the start is still
    // recognised as one.
    if (GameUI* hud = FindObjectOfType<GameUI>(true)) {
      hud->ReturnToMenu();
      ++levels;
    } else if (EndOfLevel* ending = FindObjectOfType<EndOfLevel>()) {
      ending->GoToHome();
    } else if (list[i] == "Sandbox" || list[i] == "ManagerTestbed") {
      continue;  // played with --scene alone; no page leads there
    } else {
      ADD_FAILURE() << "neither a level nor the closing scene";
    }
    w.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "new_welcome");
  }
  // Keeps the loop from passing on a list that holds hardly any levels.
  EXPECT_GE(levels, 10);
}

}  // namespace
