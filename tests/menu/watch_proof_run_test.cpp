// "Watch the proof run" on the level pages: shown under the courses that have one, and a click
// starts `runcube --watch` on it with this game's data and preferences, leaving the menu as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menu/level_button.h"
#include "menu/new_level.h"
#include "menu/watch_proof_run.h"
#include "platform/core/process.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_system.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

// A world with scripted input and UI whose process starter is replaced: command lines are recorded
// in `started` and no program is run.
struct Menu {
  Menu() : input(InstallScriptedInput(w.engine())) {
    UiService::Install(w.engine());
    Process::SetStarterForTests([this](const std::vector<std::string>& args) {
      started.push_back(args);
      // Reports success, so the menu behaves as if the program had started.
      return true;
    });
  }
  // The starter captures this object, so it has to be taken out before the members it writes to
  // are destroyed.
  ~Menu() { Process::SetStarterForTests(nullptr); }
  // Press and release fall in separate frames, so the UI sees both states of the button. The
  // pointer is moved first so that it is already over the object.
  void Click(SceneObject& obj) {
    const Vector2 at = ScreenRectOfObject(obj, UiSystem::ScreenSize()).Center();
    input.MouseMove(at.x, at.y);
    input.MouseDown(at.x, at.y);
    w.Step();
    input.MouseUp(at.x, at.y);
    w.Step();
  }

  // Must stay declared before `input`: members are initialised in declaration order, and the input
  // is installed into this world's engine.
  TestWorld w;
  ScriptedInput& input;
  std::vector<std::vector<std::string>> started;
};

TEST(WatchProofRunTest, EveryCourseWithAProofRunOffersItAndAClickStartsWatchingIt) {
  Menu m;
  m.w.prefs().SetInt("AccessToAllLevels", 1);
  ASSERT_TRUE(m.w.Load("new_welcome"));
  // Lets the opening fade and the front page settle before the first click.
  m.w.StepSeconds(1.5f);
  m.Click(*SceneObject::Find("LevelCanvas/FrontPage/Actions/Buttons/PlayButton"));
  m.w.StepSeconds(1);
  NewLevel* menu = FindObjectOfType<NewLevel>();
  ASSERT_NE(menu, nullptr);
  const auto& list = SceneManager::SceneList();
  const fs::path replays = fs::path(RUNCUBE_SOURCE_DIR) / "data" / "Replays";
  int offered = 0;
  for (LevelButton* level : FindObjectsOfType<LevelButton>(true)) {
    // The search includes inactive objects, so buttons on the other pages and unused slots turn up
    // too and are skipped here.
    if (!level->gameObject->ActiveInHierarchy()) continue;  // the page on show
    const Transform* watch = level->transform->Find("Watch");
    ASSERT_NE(watch, nullptr);
    const std::string scene = list.at(level->Level);
    // The button must agree with the files on disk: a run recorded as name.input or as
    // name.seed1.input makes it show, and neither hides it.
    EXPECT_EQ(watch->Owner()->ActiveSelf(),
              fs::exists(replays / (scene + ".input")) || fs::exists(replays / (scene + ".seed1.input")))
        << scene;
    // Adds 1 for a visible button and 0 for a hidden one.
    offered += watch->Owner()->ActiveSelf();
  }
  // Guards against a loop that found no buttons, or a replay folder without runs, and so compared
  // nothing.
  EXPECT_GE(offered, 10);

  SceneObject* normal1 = menu->LevelSelection->transform.GetChild(0)->Find("SelectionPanel/Level1")->Owner();
  m.Click(*normal1->transform.Find("Watch")->Owner());
  ASSERT_EQ(m.started.size(), 1u) << m.w.log().Dump();
  // Paths are made absolute, so the started program finds them whatever its working directory is.
  // A run without a seed in its file name gets no --seed argument.
  EXPECT_EQ(m.started[0], (std::vector<std::string>{"--watch", fs::absolute(replays / "Normal1.input").string(), "--scene",
                                                    "Normal1", "--data", fs::absolute(Resources::Root()).string(),
                                                    "--prefs", m.w.prefsFile().string()}));
  m.w.Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "new_welcome") << "the menu stays; the level is not opened";

  // A course drawn under the seed is watched in the run of seed 1, with that seed.
  SceneObject* seeded = normal1;
  // Reuses the visible Normal1 button by pointing it at another scene, which saves turning to the
  // page where that course belongs.
  seeded->GetComponent<LevelButton>()->Level =
      static_cast<int>(std::find(list.begin(), list.end(), "Portal3") - list.begin());
  // The Watch button follows a changed Level in the next frame, so a step is needed before it is
  // checked.
  m.w.Step();
  ASSERT_TRUE(seeded->transform.Find("Watch")->Owner()->ActiveSelf());
  seeded->GetComponent<WatchProofRun>()->WatchIt();
  ASSERT_EQ(m.started.size(), 2u) << m.w.log().Dump();
  EXPECT_EQ(m.started[1], (std::vector<std::string>{"--watch", fs::absolute(replays / "Portal3.seed1.input").string(),
                                                    "--scene", "Portal3", "--data", fs::absolute(Resources::Root()).string(),
                                                    "--seed", "1", "--prefs", m.w.prefsFile().string()}));

  // A course without a proof run offers none.
  normal1->GetComponent<LevelButton>()->Level = static_cast<int>(std::find(list.begin(), list.end(), "TheEnd") - list.begin());
  // "TheEnd" must be in the scene list for this index to be valid; after the step the same button
  // hides its Watch child again.
  m.w.Step();
  EXPECT_FALSE(normal1->transform.Find("Watch")->Owner()->ActiveSelf());
}

}  // namespace
