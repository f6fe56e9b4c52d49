#pragma once
// Which level is running: category code and name, level number (digits of the scene name) and
// chapter. Lives on the "GameManager" object.
#include <string>

#include "platform/core/core.h"

class LevelManager : public Component {
 public:
  std::string LevelCategoryName;
  int LevelCategoryCode = -1;
  int LevelNumber = 0;
  int LevelChapter = 0;

  // Code 1 or 2.
  bool IsTiming() const;
  // Code 2 or 3.
  bool IsCurved() const;
  // The readable category name.
  std::string GetLevelCategoryName() const { return LevelCategoryName; }
  // The category code.
  int GetLevelCategoryCode() const { return LevelCategoryCode; }
  // The level number.
  int GetLevelNumber() const { return LevelNumber; }
  // The chapter.
  int GetLevelChapter() const { return LevelChapter; }
  // Fills the name from the code.
  void InitiateCatagory();
  // Parses the number from the active scene's name.
  void InitiateLevelNumber();

  void Describe(Fields& f) override;
  void OnCreate() override;
};
