/*
 * Works out the level's category name and number as the component is created, the name from the
 * category code and the number from the active scene's name. Both steps are also published by name
 * and can be run again on their own.
 */
#include "core/level_manager.h"

#include "platform/math/strings.h"

// Code 2 is both timed and curved; 0 and -1 are neither.
bool LevelManager::IsTiming() const { return LevelCategoryCode == 1 || LevelCategoryCode == 2; }

bool LevelManager::IsCurved() const { return LevelCategoryCode == 2 || LevelCategoryCode == 3; }

void LevelManager::InitiateCatagory() {
  switch (LevelCategoryCode) {
    case 0: LevelCategoryName = "2D Mode"; break;
    case 1: LevelCategoryName = "Timing Mode"; break;
    case 2: LevelCategoryName = "Space-Timing Mode"; break;
    case 3: LevelCategoryName = "Space Mode"; break;
    // With the default code -1 a name already set is kept, and an empty one is only logged.
    case -1:
      if (LevelCategoryName.empty()) Log::Error("This level has not define any thing yet!");
      break;
    default: break;
  }
}

void LevelManager::InitiateLevelNumber() {
  const std::string name = SceneManager::ActiveSceneName();
  if (name.find_first_of("0123456789") == std::string::npos) {
    Log::Info("Please give the level scene a name with its level number in it (scene: " + name + ")");
    return;
  }
  // Digits are joined wherever they stand, so a scene named "Level2-3" yields "23", not 2 or 3.
  const std::string digits = RegexReplace(name, "[^0-9]+", "");
  int number = 0;
  // A number too long for an int keeps the old value rather than a wrapped one.
  if (!digits.empty() && TryParseInt(digits, number)) LevelNumber = number;
}

void LevelManager::Describe(Fields& f) {
  f.Field("LevelCategoryName", LevelCategoryName);
  f.Field("LevelCategoryCode", LevelCategoryCode);
  f.Field("LevelNumber", LevelNumber);
  f.Field("LevelChapter", LevelChapter);
  f.Method("InitiateCatagory", &LevelManager::InitiateCatagory);
  f.Method("InitiateLevelNumber", &LevelManager::InitiateLevelNumber);
}

void LevelManager::OnCreate() {
  InitiateCatagory();
  InitiateLevelNumber();
}
