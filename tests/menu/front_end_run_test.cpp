// The whole front end as a player goes through it, headless with scripted input: the logo hands
// over to the menu, Play opens the level pages, the first level's button opens Normal1, its proof
// run wins it, the level's menu button goes back, and the menu shows Normal1 at 100 % with
// Normal2 open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "menu/level_cube.h"
#include "menu/new_level.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_system.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Player {
  Player() : input(InstallScriptedInput(w.engine())) { UiService::Install(w.engine()); }

  // Steps until the active scene is `name`; false after `frames` frames.
  bool StepUntilScene(const std::string& name, int frames) {
    for (int i = 0; i < frames && SceneManager::ActiveSceneName() != name; ++i) w.Step();
    return SceneManager::ActiveSceneName() == name;
  }
  // Clicks the middle of a widget, as a mouse does: press in one frame, release in the next.
  void Click(const std::string& path) {
    SceneObject* obj = SceneObject::Find(path);
    ASSERT_NE(obj, nullptr) << path << " is not shown\n" << w.log().Dump();
    const Vector2 at = ScreenRectOfObject(*obj, UiSystem::ScreenSize()).Center();
    input.MouseMove(at.x, at.y);
    input.MouseDown(at.x, at.y);
    w.Step();
    input.MouseUp(at.x, at.y);
    w.Step();
  }
  SceneObject* FirstPage() {
    NewLevel* menu = FindObjectOfType<NewLevel>();
    return menu ? menu->LevelSelection->transform.GetChild(0)->Owner() : nullptr;
  }

  TestWorld w;
  ScriptedInput& input;
};

TEST(FrontEndRunTest, LogoMenuFirstLevelWonAndBackToTheMenuWithTheNextLevelOpen) {
  Player p;
  ASSERT_TRUE(p.w.Load("Logo"));
  ASSERT_TRUE(p.StepUntilScene("new_welcome", 600)) << "the logo hands over to the menu";
  p.w.StepSeconds(1.5f);  // the menu's fade and the front page's intro

  p.Click("LevelCanvas/FrontPage/Actions/Buttons/PlayButton");
  p.w.StepSeconds(1);
  ASSERT_TRUE(FindObjectOfType<Level_cube>()->UiDisplaying);
  SceneObject* page = p.FirstPage();
  ASSERT_TRUE(page && page->ActiveInHierarchy()) << "the first level page shows";
  EXPECT_EQ(page->transform.Find("LevelPercent/Level1Percent")->Owner()->GetComponent<Text>()->text, "0%");
  EXPECT_TRUE(page->transform.Find("SelectionPanel/Level2/Lock")->Owner()->ActiveSelf());

  p.Click("LevelCube/LevelSelection/LevelSectionPage(Clone)/SelectionPanel/Level1");
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Normal1");
  // The proof run counts its frames from the level's first one: the next frame stepped.
  ASSERT_TRUE(p.input.Play(ReadFile(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data/Replays/Normal1.input")));
  for (int i = 0; i < 1500 && !p.w.log().Contains("Game Won"); ++i) p.w.Step();
  ASSERT_TRUE(p.w.log().Contains("Game Won")) << "the proof run wins Normal1 from the menu";
  EXPECT_EQ(p.w.prefs().GetInt("Normal1Percent", 0), 100);
  p.w.StepSeconds(1);
  p.Click("LevelBase/Canvas/LevelCompletePanel/ExitButton");
  ASSERT_TRUE(p.StepUntilScene("new_welcome", 5));

  p.w.StepSeconds(1);
  p.Click("LevelCanvas/FrontPage/Actions/Buttons/PlayButton");
  p.w.StepSeconds(1);
  page = p.FirstPage();
  ASSERT_TRUE(page && page->ActiveInHierarchy());
  EXPECT_EQ(page->transform.Find("LevelPercent/Level1Percent")->Owner()->GetComponent<Text>()->text, "100%");
  EXPECT_FALSE(page->transform.Find("SelectionPanel/Level2/Lock")->Owner()->ActiveSelf()) << "Normal2 is open";
  EXPECT_TRUE(page->transform.Find("SelectionPanel/Level3/Lock")->Owner()->ActiveSelf());
}

TEST(FrontEndRunTest, LeavingTheFrontPageDuringItsIntroShowsTheCursorAgain) {
  struct Way {
    const char* what;
    std::function<void(Player&)> leave;
  } ways[] = {
      {"Play", [](Player& p) { p.Click("LevelCanvas/FrontPage/Actions/Buttons/PlayButton"); }},
      {"Statistics", [](Player& p) { p.Click("LevelCanvas/FrontPage/Actions/Buttons/StatisticsButton"); }},
      {"Escape", [](Player& p) {
         p.input.Tap("escape");
         p.w.Step(2);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Player p;
    ASSERT_TRUE(p.w.Load("new_welcome"));
    p.w.Step(5);
    ASSERT_FALSE(Input::CursorVisible()) << "the intro hides it";
    way.leave(p);
    EXPECT_FALSE(SceneObject::Find("LevelCanvas/FrontPage"));
    EXPECT_TRUE(Input::CursorVisible());
  }
}

TEST(FrontEndRunTest, AFrontPageLeftDuringItsIntroComesBackWhole) {
  Player p;
  ASSERT_TRUE(p.w.Load("new_welcome"));
  p.w.Step(10);
  const auto y = [](const char* path) {
    return SceneObject::Find(std::string("LevelCanvas/FrontPage/") + path)->GetComponent<RectTransform>()->anchoredPosition.y;
  };
  const float actionsEnd = 0, titleEnd = -130;
  ASSERT_NE(y("Actions"), actionsEnd) << "the intro is under way";
  p.Click("LevelCanvas/FrontPage/Actions/Buttons/StatisticsButton");
  p.Click("LevelCanvas/StatisticsPage/Back");
  ASSERT_TRUE(SceneObject::Find("LevelCanvas/FrontPage"));
  EXPECT_FLOAT_EQ(y("Actions"), actionsEnd);
  EXPECT_FLOAT_EQ(y("Title"), titleEnd);
}

TEST(FrontEndRunTest, TheMenuWorksWithTheKeyboard) {
  Player p;
  ASSERT_TRUE(p.w.Load("new_welcome"));
  p.w.StepSeconds(1.5f);
  auto tap = [&](const char* key, float seconds = 0.1f) {
    p.input.Tap(key);
    p.w.Step(2);
    p.w.StepSeconds(seconds);
  };
  Level_cube* cube = FindObjectOfType<Level_cube>();
  SceneObject* quit = SceneObject::Find("LevelCanvas")->transform.Find("QuitConfirm")->Owner();

  // Tab reaches Play first; Enter opens the level pages and Escape closes them again.
  tap("tab");
  tap("return", 1);
  ASSERT_TRUE(cube->UiDisplaying);
  tap("escape", 1);
  EXPECT_FALSE(cube->UiDisplaying);
  EXPECT_TRUE(SceneObject::Find("LevelCanvas/FrontPage"));

  // On the front page Escape asks before quitting; the first answer the keyboard reaches is no.
  tap("escape");
  ASSERT_TRUE(quit->ActiveSelf());
  tap("tab");
  tap("return");
  EXPECT_FALSE(quit->ActiveSelf());
  EXPECT_FALSE(p.w.engine().QuitRequested());

  // Into the first level by keys alone.
  tap("tab");
  tap("return", 1);
  ASSERT_TRUE(cube->UiDisplaying);
  tap("tab");
  p.input.Tap("return");
  p.w.Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Normal1");
}

}  // namespace
