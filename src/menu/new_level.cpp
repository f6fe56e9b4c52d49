/*
 * Builds the menu's level pages from the scene list and the stored progress, and answers the
 * menu's buttons and key fields. Generate sorts the scenes into categories, makes or reuses a page
 * for each, fills in its levels and locks, links neighbouring pages and then settles the final
 * page. The scene list must be loaded before that. Later steps correct what the page loop has set,
 * so their order matters. What must outlast the scene goes through PrefKeys; clearing it and
 * reloading the scene starts the menu afresh.
 */
#include "menu/new_level.h"

#include <algorithm>
#include <cctype>

#include "core/data.h"
#include "core/hub.h"
#include "core/pref_keys.h"
#include "core/read_scene_names.h"
#include "menu/level_button.h"
#include "menu/level_cube.h"
#include "menu/ui_individual_button.h"
#include "menu/ui_individual_page.h"
#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace {
constexpr const char* kPageTemplate = "UI/LevelSectionPage";
constexpr const char* kFinalPageTemplate = "UI/FinalLevelPage";
// A copy carries its template's name plus "(Clone)"; this is how a later generation finds the
// final page again.
constexpr const char* kFinalPageName = "FinalLevelPage(Clone)";

// The object at `path` below `from`, inactive ones too; an error naming both when it is missing.
SceneObject* Part(const SceneObject& from, const std::string& path) {
  if (Transform* t = from.transform.Find(path)) return t->Owner();
  Log::Error("NewLevel: \"" + from.Path() + "\" has no \"" + path + "\"; the level pages stop here");
  return nullptr;
}

// nullptr means the object is missing, which Part has logged, or lacks the component, which is
// logged here. Callers only have to stop.
template <class T>
T* PartComponent(const SceneObject& from, const std::string& path) {
  SceneObject* obj = Part(from, path);
  if (!obj) return nullptr;
  T* c = obj->GetComponent<T>();
  if (!c) Log::Error("NewLevel: \"" + obj->Path() + "\" lacks the component the level pages need; they stop here");
  return c;
}

// Levels count from 1: n = 3 gives "SelectionPanel/Level3", its "Lock" child and
// "LevelPercent/Level3Percent".
std::string LevelButtonPath(int n) { return "SelectionPanel/Level" + std::to_string(n); }
std::string LockPath(int n) { return LevelButtonPath(n) + "/Lock"; }
std::string PercentPath(int n) { return "LevelPercent/Level" + std::to_string(n) + "Percent"; }

// The result tells whether the object was found, not whether its state changed, so callers can
// chain several parts and stop at the first missing one.
bool SetActiveAt(const SceneObject& from, const std::string& path, bool on) {
  SceneObject* obj = Part(from, path);
  if (obj) obj->SetActive(on);
  return obj != nullptr;
}

// Points the page's left or right button at `to`.
bool Link(const SceneObject& from, const char* button, SceneObject& to) {
  // Both ends are looked up before either is tested, so one run logs both problems. The link
  // changes only when both are there.
  auto* b = PartComponent<UI_individual_button>(from, button);
  auto* page = to.GetComponent<UI_individual_page>();
  if (!page) Log::Error("NewLevel: \"" + to.Path() + "\" is no page");
  if (!b || !page) return false;
  b->NextPage = page;
  return true;
}

// A level with nothing stored shows "0%".
std::string PercentText(const IntKey& key) { return std::to_string(key.Get(0)) + "%"; }

// Stores a typed key as the key's name: lower-case, as the skill reads "Skill-Releasing" without
// lower-casing it. What names no key of the keyboard is refused.
void StoreKey(const StringKey& pref, const std::string& key, InputField* field) {
  std::string name = key;
  // "J" is stored as "j". The lambda takes unsigned char because std::tolower is undefined for
  // negative values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!name.empty() && Input::KeyFromName(name) != KeyCode::None) {
    pref.Set(name);
    return;
  }
  // Nothing is lost: the key stays as it was and the field shows it again.
  Log::Warning("NewLevel: \"" + key + "\" names no key; " + pref.Name() + " stays \"" + pref.Get("") + "\"");
  // Set without notifying, so that putting the old name back does not count as another typed
  // change.
  if (field) field->SetTextWithoutNotify(pref.Get(""));
}
}  // namespace

void NewLevel::Describe(Fields& f) {
  f.Field("FrontPage", FrontPage);
  f.Field("LevelSelection", LevelSelection);
  f.Field("SpecialLevels", SpecialLevels);
  f.Field("OptionPage", OptionPage);
  f.Field("HowToPlayPage", HowToPlayPage);
  f.Field("LeftKeyInputField", LeftKeyInputField);
  f.Field("RightKeyInputField", RightKeyInputField);
  f.Field("SkillReleasingInputField", SkillReleasingInputField);
  f.Field("FinalLevelButton", FinalLevelButton);
  f.Field("ClearHistoryWarning", ClearHistoryWarning);
  f.Field("Model", Model);
  f.Field("FirstDisplayed", FirstDisplayed);
  f.Field("IsGeneratingUI", IsGeneratingUI);
  f.Field("LevelCount", LevelCount);
  f.Field("UnlockAllLevels", UnlockAllLevels);
  f.Field("m_PageNum", m_PageNum);
  f.Method("GenerateLevelUI", &NewLevel::GenerateLevelUI);
  f.Method("GoToFrontPage", &NewLevel::GoToFrontPage);
  f.Method("QuitApplication", &NewLevel::QuitApplication);
  f.Method("StartNewLevel", &NewLevel::StartNewLevel);
  f.Method("GoToTimingMode", &NewLevel::GoToTimingMode);
  f.Method("HowToPlayPanel", &NewLevel::HowToPlayPanel);
  f.Method("ClearingWarning", &NewLevel::ClearingWarning);
  f.Method("ClearHistory", &NewLevel::ClearHistory);
  f.Method("GoToOptionPage", &NewLevel::GoToOptionPage);
  f.Method("OnLeftKeyPrefChanged", &NewLevel::OnLeftKeyPrefChanged);
  f.Method("OnRightKeyPrefChanged", &NewLevel::OnRightKeyPrefChanged);
  f.Method("OnSkillReleasingKeyPrefChanged", &NewLevel::OnSkillReleasingKeyPrefChanged);
  f.Method("ResetToDefault", &NewLevel::ResetToDefault);
  f.Method("SendLevelCubeBack", &NewLevel::SendLevelCubeBack);
  f.Method("SelectLevel", &NewLevel::SelectLevel);
}

void NewLevel::OnStart() {
  // Here the stored key can only turn the flag on; Generate, when it runs, sets it either way.
  if (PrefKeys::AccessToAllLevels.Get(0) == 1) UnlockAllLevels = true;
  if (FirstDisplayed) FirstDisplayed->gameObject->SetActive(true);
  if (LevelSelection) GenerateLevelUI();

  // Only absent keys are written, so the player's own choice survives a restart. ResetToDefault
  // uses the same three letters; keep them in step.
  for (const auto& [key, def] : {std::pair{&PrefKeys::LeftKey, "a"}, {&PrefKeys::RightKey, "d"}, {&PrefKeys::SkillReleasing, "j"}}) {
    if (!key->Has()) key->Set(def);
  }

  // The older progress records: created where missing, counted for "CompleteAll".
  int complete = 0;
  for (int n = 1; n <= LevelCount; ++n) {
    const IntKey key = PrefKeys::OldProgress(n);
    if (key.Has()) {
      // Only the first ten levels count, and a record created just now holds 0, so it cannot count
      // as complete.
      if (n <= 10 && key.Get(0) == 100) ++complete;
    } else {
      key.Set(0);
    }
  }
  // Written on every start, as 0 too: nine records at 100 and one at 90 give 0.
  PrefKeys::CompleteAll.Set(complete >= 10 ? 1 : 0);
}

void NewLevel::GenerateLevelUI() {
  Log::Warning("Regenerating UI...");
  Generate();
}

// On false the work stopped part way: pages already filled stay as they are. Running it again
// reuses the pages, so every step has to work on a fresh copy as well as on a filled page.
bool NewLevel::Generate() {
  UnlockAllLevels = PrefKeys::AccessToAllLevels.Get(0) == 1;
  SceneObject* container = LevelSelection.Get();
  Scene* scene = gameObject->GetScene();
  if (!container || !scene) {
    Log::Error("NewLevel: no LevelSelection to build the level pages in");
    return false;
  }
  if (!ReadSceneNames::singleton || ReadSceneNames::singleton->scenes.empty()) {
    Log::Error("NewLevel: the scene list is not loaded; the level pages cannot be built");
    return false;
  }
  const std::vector<std::string>& scenes = ReadSceneNames::singleton->scenes;
  const auto& categories = Data::LevelCategories;

  // The scene indices of each category, in list order; a name may belong to several.
  m_PageNum = static_cast<int>(categories.size());
  // The outer index is the page; a level's number is its place in the inner list plus one.
  std::vector<std::vector<int>> levels(categories.size());
  for (std::size_t c = 0; c < categories.size(); ++c) {
    for (std::size_t k = 0; k < scenes.size(); ++k) {
      // Any name containing the category matches. The position in the list is what LevelButton
      // loads by, so the list must be in scene index order. If positions 4, 5 and 9 match, they
      // become levels 1, 2 and 3.
      if (scenes[k].find(categories[c]) != std::string::npos) levels[c].push_back(static_cast<int>(k));
    }
  }

  // The pages: those made by an earlier generation, else new copies of the template.
  std::vector<SceneObject*> pages;
  if (container->transform.ChildCount() > 0) {
    // More children than categories is normal, since the final page is added to the same
    // container: four categories then have five children.
    if (container->transform.ChildCount() < m_PageNum) {
      Log::Error("NewLevel: \"" + container->Path() + "\" holds fewer than " + std::to_string(m_PageNum) + " pages");
      return false;
    }
    // Page p is child p. The final page is created after the category pages, so it comes behind
    // them and is not taken for one.
    for (int p = 0; p < m_PageNum; ++p) pages.push_back(container->transform.GetChild(p)->Owner());
  } else {
    SceneObject* page = scene->LoadTemplate(kPageTemplate);
    if (!page) return false;
    for (int p = 0; p < m_PageNum; ++p) {
      SceneObject* copy = Instantiate(page, &container->transform);
      // The copies all lie at the container's origin, one over the other; the loop below leaves
      // only the first one active.
      copy->transform.SetLocalPosition(Vector3::Zero());
      copy->transform.SetLocalRotation(Quaternion::Identity());
      pages.push_back(copy);
    }
  }

  for (int p = 0; p < m_PageNum; ++p) {
    const std::string& category = categories[p];
    SceneObject& page = *pages[p];
    SceneObject* title = Part(page, "Levels");
    if (!title) return false;
    // Only the title goes through ShownText. The progress keys use the category's raw name, so
    // they do not depend on the language.
    if (Text* text = title->GetComponentInChildren<Text>(true)) text->text = Hub::ShownText(category);

    const std::vector<int>& list = levels[p];
    // Buttons numbered past the end of the list are not touched. The page needs a button, a
    // percent and a lock for each level in it.
    for (int n = 1; n <= static_cast<int>(list.size()); ++n) {
      auto* button = PartComponent<LevelButton>(page, LevelButtonPath(n));
      auto* percent = PartComponent<Text>(page, PercentPath(n));
      SceneObject* lock = Part(page, LockPath(n));
      if (!button || !percent || !lock) return false;
      button->gameObject->SetActive(true);
      // Buttons count from 1, the list from 0.
      button->Level = list[n - 1];
      percent->gameObject->SetActive(true);
      percent->text = PercentText(PrefKeys::CategoryProgress(category, n));
      // Level n opens once level n - 1 is finished; "Normal0Percent" never is, so a first level
      // starts locked here and opens by the page rules below.
      lock->SetActive(!(PrefKeys::CategoryProgress(category, n - 1).Get(0) == 100 || UnlockAllLevels));
    }

    // The first page is the one shown when the selection opens. Its first level is open whatever
    // the progress, and there is no page to its left.
    if (p == 0) {
      page.SetActive(true);
      if (!SetActiveAt(page, LockPath(1), false) || !SetActiveAt(page, "LeftButton", false)) return false;
      if (m_PageNum > 1 && !Link(page, "RightButton", *pages[1])) return false;
    } else {
      // The first level opens with the previous page's button numbered after this category's
      // level count (of this page's category, not the previous one's).
      SceneObject* previousLock = Part(*pages[p - 1], LockPath(static_cast<int>(list.size())));
      if (!previousLock) return false;
      // A hidden lock means that level is open, not that it is finished. The previous page's locks
      // were set one pass earlier, so the pages must be filled in ascending order.
      if (!previousLock->ActiveSelf() && !SetActiveAt(page, LockPath(1), false)) return false;
      if (p == m_PageNum - 1) {
        // Hidden for now; the final page's step below shows it again once that page can be
        // reached.
        if (!SetActiveAt(page, "RightButton", false)) return false;
      } else if (!Link(page, "RightButton", *pages[p + 1])) {
        return false;
      }
      page.SetActive(false);
      if (!Link(page, "LeftButton", *pages[p - 1])) return false;
    }
    WireBack(page, "BACK");
  }

  // The final page: reachable once the last level of the last category is finished.
  SceneObject& lastPage = *pages.back();
  // With ten levels in the last category this is its key number 10.
  const IntKey lastLevel = PrefKeys::CategoryProgress(categories.back(), static_cast<int>(levels.back().size()));
  Transform* existing = container->transform.Find(kFinalPageName);
  if (lastLevel.Get(0) == 100 || UnlockAllLevels) {
    SceneObject* finalPage = existing ? existing->Owner() : nullptr;
    // The left link and the percent are set when the page is made. The title and back label below
    // are written every time, so a change of their text also reaches an existing page.
    if (!finalPage) {
      SceneObject* tmpl = scene->LoadTemplate(kFinalPageTemplate);
      if (!tmpl) return false;
      finalPage = Instantiate(tmpl, &container->transform);
      if (!Link(*finalPage, "LeftButton", lastPage) || !SetActiveAt(*finalPage, "LeftButton", true)) return false;
      auto* percent = PartComponent<Text>(*finalPage, PercentPath(1));
      if (!percent || !SetActiveAt(*finalPage, LevelButtonPath(1), true)) return false;
      percent->gameObject->SetActive(true);
      percent->text = PercentText(PrefKeys::CategoryProgress("FinalLevel", 1));
    }
    // Undoes the hiding done in the page loop, so it has to come after it.
    if (!SetActiveAt(lastPage, "RightButton", true) || !Link(lastPage, "RightButton", *finalPage)) return false;
    if (SceneObject* title = Part(*finalPage, "Levels")) {
      if (Text* text = title->GetComponentInChildren<Text>(true)) text->text = Hub::ShownText("FinalLevelTitle");
    }
    WireBack(*finalPage, "BACK");
    finalPage->SetActive(false);
  } else if (existing) {
    // The page is hidden rather than destroyed, and can be used again when the last level is
    // finished.
    existing->Owner()->SetActive(false);
    if (!SetActiveAt(lastPage, "RightButton", false)) return false;
  }

  // Shortcuts from the first category: its 8th and 10th levels open later pages early.
  const std::string& first = categories.front();
  // Both shortcuts have to follow the page loop, which sets these first-level locks anew on each
  // run and would close them again.
  if (PrefKeys::CategoryProgress(first, 8).Get(0) == 100 && m_PageNum > 1 && !SetActiveAt(*pages[1], LockPath(1), false)) {
    return false;
  }
  if (PrefKeys::CategoryProgress(first, 10).Get(0) == 100) {
    // Covers the third and fourth pages as far as they exist: with three categories only p = 2 is
    // visited.
    for (int p = 2; p < std::min(m_PageNum, 4); ++p) {
      if (!SetActiveAt(*pages[p], LockPath(1), false)) return false;
    }
  }
  return true;
}

// Unlike the other parts, a missing "Back" is logged but does not stop the generation.
void NewLevel::WireBack(SceneObject& page, std::string_view label) {
  SceneObject* back = Part(page, "Back");
  if (!back) return;
  if (Button* button = back->GetComponent<Button>()) {
    // Reused pages come through here again. Without this list each generation would add another
    // listener, and one click would send the cube back several times.
    if (std::find(wiredBacks_.begin(), wiredBacks_.end(), Ref<Component>(button)) == wiredBacks_.end()) {
      button->onClick.AddListener([self = Ref<NewLevel>(this)] {
        if (self) self->SendLevelCubeBack();
      });
      wiredBacks_.push_back(button);
    }
  }
  // The label is expected on the button's first child; without a text there only the label is
  // skipped.
  if (back->transform.ChildCount() > 0) {
    if (Text* text = back->transform.GetChild(0)->Owner()->GetComponent<Text>()) text->text = Hub::ShownText(label);
  }
}

void NewLevel::GoToFrontPage() {
  if (Model) Model->SetActive(true);
  Animation* intro = FrontPage ? FrontPage->GetComponent<Animation>() : nullptr;
  // `EnteringGame` records that the intro has been started. While it is stored the front page
  // skips to the intro's end; otherwise the intro plays and the key is written.
  if (PrefKeys::EnteringGame.Has()) {
    if (!intro) return;
    // Leaving the page cuts a playing intro short: the page shows as the intro leaves it.
    if (intro->clip) {
      intro->SetEnabled(true);
      intro->Play();
      intro->Advance(0);
      intro->Advance(intro->clip->length);
    }
    // Switched off so that the finished intro does not run on the page again.
    intro->SetEnabled(false);
    return;
  }
  if (intro) {
    intro->SetEnabled(true);
    intro->Play();
  }
  PrefKeys::EnteringGame.Set(1);
  Input::SetCursorVisible(false);
}

void NewLevel::QuitApplication() {
  // With the key gone, the next start plays the intro again.
  PrefKeys::EnteringGame.Delete();
  Application::Quit();
}

// Counts from the active scene: from index 1 it loads index 3, so the order of the scene list
// matters.
void NewLevel::StartNewLevel() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 2); }

void NewLevel::GoToTimingMode(const std::string& levelname) { SceneManager::LoadScene(levelname); }

// Hides the model while the panel is up; GoToFrontPage shows it again.
void NewLevel::HowToPlayPanel() {
  if (Model) Model->SetActive(false);
}

void NewLevel::ClearingWarning() {
  if (Model) Model->SetActive(false);
}

void NewLevel::ClearHistory() {
  PrefKeys::DeleteAll();
  // The reload runs OnStart on the emptied store, which writes the default keys and zero records
  // and builds the pages with their locks closed again.
  SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
}

// Copies the stored key names into whichever fields are set; ResetToDefault calls it to show the
// restored letters.
void NewLevel::GoToOptionPage() {
  if (LeftKeyInputField) LeftKeyInputField->SetText(PrefKeys::LeftKey.Get(""));
  if (RightKeyInputField) RightKeyInputField->SetText(PrefKeys::RightKey.Get(""));
  if (SkillReleasingInputField) SkillReleasingInputField->SetText(PrefKeys::SkillReleasing.Get(""));
}

void NewLevel::OnLeftKeyPrefChanged(const std::string& key) { StoreKey(PrefKeys::LeftKey, key, LeftKeyInputField.Get()); }

void NewLevel::OnRightKeyPrefChanged(const std::string& key) { StoreKey(PrefKeys::RightKey, key, RightKeyInputField.Get()); }

void NewLevel::OnSkillReleasingKeyPrefChanged(const std::string& key) {
  StoreKey(PrefKeys::SkillReleasing, key, SkillReleasingInputField.Get());
}

void NewLevel::ResetToDefault() {
  PrefKeys::LeftKey.Set("a");
  PrefKeys::RightKey.Set("d");
  PrefKeys::SkillReleasing.Set("j");
  GoToOptionPage();
}

void NewLevel::SendLevelCubeBack() {
  // The cube is looked for only on the direct parent of the level pages' container, so that
  // nesting must be kept.
  const Transform* above = LevelSelection ? LevelSelection->transform.Parent() : nullptr;
  if (Level_cube* cube = above ? above->Owner()->GetComponent<Level_cube>() : nullptr) {
    cube->Back();
    return;
  }
  Log::Warning("NewLevel: no Level_cube above the level pages to send back");
}

void NewLevel::SelectLevel(int) {}
