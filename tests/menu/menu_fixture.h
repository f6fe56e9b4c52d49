#pragma once
// A menu built in code the way the menu scene holds it, on a scene list of its own: the
// "WelcomeManager" hub (scene list, audio, dictionary), the cube with its open clips holding
// "LevelSelection", and "LevelCanvas" with NewLevel. The shipped page templates and clips are used.
// Everything is built inactive and activated at once, so creation runs as in a scene load.
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core/input_manager.h"
#include "core/read_scene_names.h"
#include "localisation/language_management.h"
#include "menu/level_button.h"
#include "menu/level_cube.h"
#include "menu/new_level.h"
#include "menu/ui_individual_button.h"
#include "menu/ui_individual_page.h"
#include "platform/animation/animation.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

// Ten "Normal" levels, three "Timing", one "Space", two "Portal" and the final level.
inline std::vector<std::string> FixtureSceneList() {
  std::vector<std::string> names = {"Logo", "new_welcome", "Practice1"};
  for (int n = 1; n <= 10; ++n) names.push_back("Normal" + std::to_string(n));
  for (const char* s : {"Timing1", "Timing2", "Timing3", "Space1", "Portal1", "Portal2", "FinalLevel1", "TheEnd"}) {
    names.push_back(s);
  }
  return names;
}

struct FixtureMenu {
  explicit FixtureMenu(TestWorld& w, std::vector<std::string> sceneList = FixtureSceneList(),
                       const std::string& sceneName = "new_welcome") {
    Scene& s = w.NewScene(sceneName);
    root = s.CreateObject("Menu");
    root->SetActive(false);
    hub = s.CreateObject("WelcomeManager", &root->transform);
    names = hub->AddComponent<ReadSceneNames>();
    names->sceneFilename = "NoSuchList";  // loads nothing: the list below stays
    names->scenes = std::move(sceneList);
    audio = hub->AddComponent<AudioManager>();
    dictionary = hub->AddComponent<LanguageManagement>();

    SceneObject* camObj = s.CreateObject("Main Camera", &root->transform);
    camObj->transform.SetPosition({0, 0, -10});
    camObj->AddComponent<Camera>();
    input = camObj->AddComponent<InputManager>();

    cube = s.CreateObject("LevelCube", &root->transform);
    anim = cube->AddComponent<Animation>();
    anim->clip = AnimationClip::Load("Animations/LevelCubeOpen");
    anim->clips = {AnimationClip::Load("Animations/LevelCubeOpen_reversed")};
    levelCube = cube->AddComponent<Level_cube>();
    selection = s.CreateObject("LevelSelection", &cube->transform);
    selection->AddComponent<Canvas>()->sortingOrder = 10;  // over the menu's pages
    selection->SetActive(false);                            // opened by the cube's clip

    canvas = s.CreateObject("LevelCanvas", &root->transform);
    canvas->AddComponent<Canvas>();
    front = s.CreateObject("FrontPage", &canvas->transform);
    frontPage = front->AddComponent<UI_individual_page>();
    menu = canvas->AddComponent<NewLevel>();
    menu->LevelSelection = selection;
    menu->FrontPage = front;
    menu->FirstDisplayed = frontPage;
    root->SetActive(true);
  }

  // Category page p (0 "Normal" ... 3 "Portal"), and the final page or nullptr.
  SceneObject* Page(int p) const { return selection->transform.GetChild(p)->Owner(); }
  SceneObject* FinalPage() const {
    Transform* t = selection->transform.Find("FinalLevelPage(Clone)");
    return t ? t->Owner() : nullptr;
  }
  static SceneObject* At(const SceneObject* page, const std::string& path) {
    Transform* t = page->transform.Find(path);
    return t ? t->Owner() : nullptr;
  }
  static SceneObject* Button(const SceneObject* page, int n) { return At(page, "SelectionPanel/Level" + std::to_string(n)); }
  static bool Open(const SceneObject* page, int n) {
    const SceneObject* b = Button(page, n);
    return b && b->ActiveSelf() && !At(b, "Lock")->ActiveSelf();
  }
  static std::string PercentText(const SceneObject* page, int n) {
    const SceneObject* t = At(page, "LevelPercent/Level" + std::to_string(n) + "Percent");
    return t && t->ActiveSelf() ? t->GetComponent<Text>()->text : "(hidden)";
  }

  // The open level buttons of every page, as "Normal1 Normal4 Timing1 ...".
  std::string OpenLevels() const {
    static const char* words[] = {"Normal", "Timing", "Space", "Portal"};
    std::string out;
    for (int p = 0; p < 4; ++p) {
      for (int n = 1; n <= 10; ++n) {
        if (Open(Page(p), n)) out += (out.empty() ? "" : " ") + std::string(words[p]) + std::to_string(n);
      }
    }
    return out;
  }
  // The final page exists and the last category page leads to it.
  bool FinalPageReachable() const {
    const SceneObject* right = At(Page(3), "RightButton");
    return FinalPage() && right->ActiveSelf() &&
           right->GetComponent<UI_individual_button>()->NextPage == FinalPage()->GetComponent<UI_individual_page>();
  }

  SceneObject* root = nullptr;
  SceneObject* hub = nullptr;
  ReadSceneNames* names = nullptr;
  AudioManager* audio = nullptr;
  LanguageManagement* dictionary = nullptr;
  InputManager* input = nullptr;
  SceneObject* cube = nullptr;
  Animation* anim = nullptr;
  Level_cube* levelCube = nullptr;
  SceneObject* selection = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* front = nullptr;
  UI_individual_page* frontPage = nullptr;
  NewLevel* menu = nullptr;
};
