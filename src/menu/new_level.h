#pragma once
// The menu's level selection and front page: builds one page per level category from the scene
// list (each level with its best progress and a lock that opens by progress, pages joined by left
// and right buttons), a final page once the last category is finished, and serves the front
// page, the old option page with three key fields, the history reset and a few scene loads.
#include <string>
#include <vector>

#include "platform/core/core.h"

class InputField;
class UI_individual_page;

class NewLevel : public Component {
 public:
  Ref<SceneObject> FrontPage;
  // Container of the generated pages; its parent carries the menu cube.
  Ref<SceneObject> LevelSelection;
  Ref<SceneObject> SpecialLevels;
  Ref<SceneObject> OptionPage;
  Ref<SceneObject> HowToPlayPage;
  Ref<InputField> LeftKeyInputField;
  Ref<InputField> RightKeyInputField;
  Ref<InputField> SkillReleasingInputField;
  Ref<SceneObject> FinalLevelButton;
  Ref<SceneObject> ClearHistoryWarning;
  // The 3D model of the front page.
  Ref<SceneObject> Model;
  // The page shown first.
  Ref<UI_individual_page> FirstDisplayed;
  bool IsGeneratingUI = false;
  // Number of older progress keys ("Level01Percent" ...) kept on the first frame.
  int LevelCount = 15;
  bool UnlockAllLevels = false;
  // Number of category pages.
  int m_PageNum = 0;

  void Describe(Fields& f) override;
  void OnStart() override;

  // Builds the pages, or refreshes the ones there (texts, progress, locks, links).
  void GenerateLevelUI();
  // Shows the model and, on the first visit of this run, plays the front page's intro; later
  // visits show the page as the intro ends.
  void GoToFrontPage();
  // Forgets the intro marker and quits.
  void QuitApplication();
  // Loads the scene two places after this one in the scene list: the first course.
  void StartNewLevel();
  // Loads a scene by name.
  void GoToTimingMode(const std::string& levelname);
  void HowToPlayPanel();
  void ClearingWarning();
  // Deletes every preference and reloads the menu.
  void ClearHistory();
  // Fills the three key fields from the store.
  void GoToOptionPage();
  void OnLeftKeyPrefChanged(const std::string& key);
  void OnRightKeyPrefChanged(const std::string& key);
  void OnSkillReleasingKeyPrefChanged(const std::string& key);
  // Stores "a", "d" and "j" for the three keys and refills the fields.
  void ResetToDefault();
  // The level pages' back buttons: closes the menu cube.
  void SendLevelCubeBack();
  void SelectLevel(int pageNum);

 private:
  // One generation; false (logged) at the first object the pages lack.
  bool Generate();
  // Adds SendLevelCubeBack to a page's "Back" button once, and labels it.
  void WireBack(SceneObject& page, std::string_view label);
  // Back listeners already added, so regenerating does not stack them.
  std::vector<Ref<Component>> wiredBacks_;
};
