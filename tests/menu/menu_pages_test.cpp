// The menu's pieces through the engine: page hand-overs, the cube that opens the level pages and
// blocks 3D clicks while it moves, and Escape going back a page.
#include <gtest/gtest.h>

#include "menu/menu_back_key.h"
#include "menu/menu_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"
#include "support/scripted_input.h"

namespace {

struct Pages {
  explicit Pages(TestWorld& w) {
    Scene& s = w.NewScene("new_welcome");
    canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A page object (with its page component) under `parent`.
  UI_individual_page* Page(const char* name, SceneObject* parent = nullptr) {
    SceneObject* o = Engine::Current()->ActiveScene()->CreateObject(name, &(parent ? parent : canvas)->transform);
    return o->AddComponent<UI_individual_page>();
  }
  // A button leading to `next`, on `host` (a new object under `parent` when not given).
  UI_individual_button* ButtonTo(UI_individual_page* next, SceneObject* parent, SceneObject* host = nullptr) {
    if (!host) host = Engine::Current()->ActiveScene()->CreateObject("Button", &parent->transform);
    button = host->AddComponent<Button>();
    auto* b = host->AddComponent<UI_individual_button>();
    b->NextPage = next;
    return b;
  }
  SceneObject* canvas;
  Button* button = nullptr;
};

TEST(MenuPagesTest, AButtonHandsOverFromTheNearestPageAboveIt) {
  TestWorld w;
  Pages p(w);
  UI_individual_page* outer = p.Page("Outer");
  UI_individual_page* inner = p.Page("Inner", outer->gameObject);
  UI_individual_page* next = p.Page("Next");
  next->gameObject->SetActive(false);
  // The button sits on the inner page's own object: it leaves the page above, not its own.
  UI_individual_button* b = p.ButtonTo(next, nullptr, inner->gameObject);
  w.Step();
  EXPECT_EQ(b->parentPage.Get(), outer);
  p.button->onClick.Invoke();
  EXPECT_TRUE(next->gameObject->ActiveSelf());
  EXPECT_FALSE(outer->gameObject->ActiveSelf());
  EXPECT_TRUE(inner->gameObject->ActiveSelf());
}

TEST(MenuPagesTest, KeepDisplayLeavesThePageForOneHandOver) {
  TestWorld w;
  Pages p(w);
  UI_individual_page* page = p.Page("Page");
  UI_individual_page* a = p.Page("A");
  UI_individual_page* b = p.Page("B");
  page->KeepDisplay();
  page->GoToNextPage(a);
  EXPECT_TRUE(page->gameObject->ActiveSelf()) << "kept once";
  EXPECT_FALSE(page->keep_displaying);
  page->GoToNextPage(b);
  EXPECT_FALSE(page->gameObject->ActiveSelf());
  EXPECT_TRUE(a->gameObject->ActiveSelf());
  EXPECT_TRUE(b->gameObject->ActiveSelf());
}

TEST(MenuPagesTest, AButtonWithoutAPageAboveWarnsAndDoesNothing) {
  TestWorld w;
  Pages p(w);
  UI_individual_page* next = p.Page("Next");
  next->gameObject->SetActive(false);
  SceneObject* loose = w.scene().CreateObject("Loose", &p.canvas->transform);
  p.ButtonTo(next, nullptr, loose);
  w.Step();
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning,
                               "UI_individual_button: Unworkable button [Loose] detected. No UI_individual_page "
                               "component on any of its parent gameobjects."));
  p.button->onClick.Invoke();
  EXPECT_FALSE(next->gameObject->ActiveSelf());
}

TestWorld& WithWidgets(TestWorld& w) {
  UiService::Install(w.engine());
  return w;
}

// The cube and the camera of the fixture menu, the cube centred in the view 10 units ahead.
struct CubeMenu {
  explicit CubeMenu(TestWorld& w) : input(InstallScriptedInput(w.engine())), m(WithWidgets(w)) {
    m.cube->transform.SetPosition({0, 0, 0});
    m.cube->AddComponent<BoxCollider>();
    w.Step();
  }
  void ClickCentre(TestWorld& w) {
    input.Click(640, 360);
    w.Step(2);
  }
  ScriptedInput& input;
  FixtureMenu m;
};

TEST(LevelCubeTest, AClickOpensTheCubeWhichBlocksClicksUntilItsClipEnds) {
  TestWorld w;
  CubeMenu c(w);
  ASSERT_FALSE(c.m.anim->playAutomatically) << "the cube waits for a click";
  c.ClickCentre(w);
  EXPECT_TRUE(c.m.levelCube->UiDisplaying);
  EXPECT_TRUE(c.m.anim->IsPlaying("LevelCubeOpen"));
  EXPECT_TRUE(c.m.input->InProcess);
  EXPECT_TRUE(c.m.audio->music->IsPlaying()) << "the click sound";
  EXPECT_EQ(w.log().Count("hitting object: LevelCube"), 1);
  // A second click while the clip runs reaches nothing.
  c.ClickCentre(w);
  EXPECT_EQ(w.log().Count("hitting object: LevelCube"), 1);
  w.StepSeconds(1);
  EXPECT_FALSE(c.m.input->InProcess) << "the clip's end event";
  EXPECT_TRUE(c.m.selection->ActiveSelf()) << "the level pages are open";

  // Open, the cube is behind the level page: a click there is the page's. Asked to open again,
  // it does nothing and plays nothing.
  c.m.audio->music->Stop();
  c.ClickCentre(w);
  EXPECT_EQ(w.log().Count("hitting object: LevelCube"), 1);
  c.m.levelCube->Action();
  EXPECT_FALSE(c.m.audio->music->IsPlaying());
  EXPECT_FALSE(c.m.anim->IsPlaying());

  // Back from a level page plays the clip backwards; clicks are not blocked meanwhile.
  FixtureMenu::At(c.m.Page(0), "Back")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(c.m.levelCube->UiDisplaying);
  w.Step();
  EXPECT_TRUE(c.m.anim->IsPlaying("LevelCubeOpen_reversed"));
  EXPECT_FALSE(c.m.input->InProcess);
  w.StepSeconds(1);
  EXPECT_FALSE(c.m.selection->ActiveSelf());
}

TEST(LevelCubeTest, AClickOnASecondCubeWhileTheFirstOpensHasNoEffect) {
  TestWorld w;
  CubeMenu c(w);
  SceneObject* second = w.scene().CreateObject("SecondCube");
  second->transform.SetPosition({3, 0, 0});
  second->AddComponent<BoxCollider>();
  auto* secondAnim = second->AddComponent<Animation>();
  secondAnim->clip = AnimationClip::Load("Animations/LevelCubeOpen");
  auto* secondCube = second->AddComponent<Level_cube>();
  w.Step();
  c.ClickCentre(w);
  ASSERT_TRUE(c.m.input->InProcess);
  const Vector3 at = c.m.input->cam->WorldToScreenPoint({3, 0, 0});
  c.input.Click(at.x, at.y);
  w.Step(2);
  EXPECT_FALSE(secondCube->UiDisplaying);
  EXPECT_FALSE(w.log().Contains("hitting object: SecondCube"));
}

TEST(MenuBackKeyTest, EscapeGoesBackAPageAndAsksBeforeQuitting) {
  TestWorld w;
  ScriptedInput& input = InstallScriptedInput(w.engine());
  FixtureMenu m(w);
  auto escape = [&] {
    input.Tap("escape");
    w.Step(2);
  };
  // The front page leads to a page with a back button and to the question before quitting.
  UI_individual_page* stats = nullptr;
  {
    SceneObject* o = w.scene().CreateObject("StatisticsPage", &m.canvas->transform);
    stats = o->AddComponent<UI_individual_page>();
    SceneObject* back = w.scene().CreateObject("Back", &o->transform);
    back->AddComponent<Button>();
    back->AddComponent<UI_individual_button>()->NextPage = m.frontPage;
    o->SetActive(false);
  }
  SceneObject* quit = w.scene().CreateObject("QuitConfirm", &m.canvas->transform);
  auto* quitPage = quit->AddComponent<UI_individual_page>();
  SceneObject* box = w.scene().CreateObject("Box", &quit->transform);
  SceneObject* cancel = w.scene().CreateObject("Back", &box->transform);
  cancel->AddComponent<Button>();
  cancel->AddComponent<UI_individual_button>()->NextPage = m.frontPage;
  quit->SetActive(false);
  auto* keys = m.hub->AddComponent<MenuBackKey>();
  keys->FrontPage = m.frontPage;
  keys->QuitConfirm = quitPage;
  w.Step();

  m.frontPage->GoToNextPage(stats);
  escape();
  EXPECT_TRUE(m.front->ActiveSelf());
  EXPECT_FALSE(stats->gameObject->ActiveSelf());

  escape();
  EXPECT_TRUE(quit->ActiveSelf()) << "the question";
  EXPECT_FALSE(m.front->ActiveSelf()) << "in place of the front page, so the keyboard reaches only the question";
  EXPECT_FALSE(w.engine().QuitRequested());
  escape();
  EXPECT_FALSE(quit->ActiveSelf()) << "Escape again answers no";
  EXPECT_TRUE(m.front->ActiveSelf());

  // On a level page Escape closes the cube, as its back button does.
  m.levelCube->Action();
  w.StepSeconds(1);
  ASSERT_TRUE(m.levelCube->UiDisplaying);
  escape();
  EXPECT_FALSE(m.levelCube->UiDisplaying);

  // An open list takes Escape: it closes, and the page stays.
  SceneObject* listObj = w.scene().CreateObject("List", &m.front->transform);
  listObj->AddComponent<RectTransform>();
  auto* list = listObj->AddComponent<Dropdown>();
  list->options = {"English", "中文", "日本語"};
  w.Step();
  list->Show();
  ASSERT_TRUE(list->IsExpanded());
  escape();
  EXPECT_FALSE(list->IsExpanded());
  EXPECT_FALSE(quit->ActiveSelf()) << "nothing else happened";
}

}  // namespace
