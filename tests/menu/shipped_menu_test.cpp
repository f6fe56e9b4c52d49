// The shipped logo and menu scenes as the game runs them.
#include <gtest/gtest.h>

#include "menu/logo_display.h"
#include "menu/new_level.h"
#include "platform/prefs/prefs_store.h"
#include "platform/video/video_player.h"
#include "support/test_world.h"

namespace {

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
  Ref<NewLevel> menu = FindObjectOfType<NewLevel>();
  ASSERT_TRUE(menu);
  menu->ClearHistory();
  w.Step();
  EXPECT_FALSE(w.prefs().HasKey("Normal3Percent"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "new_welcome");
  EXPECT_FALSE(menu) << "the menu was loaded again";
  w.Step();
  EXPECT_FLOAT_EQ(w.prefs().GetFloat("GeneralVolume", -1), 0.7f) << "first-start values again";
  EXPECT_EQ(w.prefs().GetString("LeftKey", ""), "a");
}

}  // namespace
