/*
 * Checks how LevelManager works out a level's number, category name and timing and curved flags
 * from the scene name and the category code, and spot-checks entries of the Data tables. The scene
 * tests build the hub object inactive, fill in the component's fields and only then activate it,
 * so the values are in place when the component starts up.
 */
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/level_manager.h"
#include "support/test_world.h"

namespace {

struct IdentityCase {
  const char* scene;
  int code;
  const char* presetName;
  int number;
  const char* name;
  bool timing;
  bool curved;
  bool undefinedError;
};

TEST(LevelManagerTest, IdentityFromSceneNameAndCode) {
  // Digits are gathered from anywhere in the name, so A1B2 gives 12, while Menu has none and stays
  // at 0. Code -1 keeps a preset name and logs the error only if that name is empty; code 5 ends
  // up without a name too but logs nothing.
  const IdentityCase cases[] = {
      {"Space12", 3, "", 12, "Space Mode", false, true, false},
      {"Timing1", 1, "", 1, "Timing Mode", true, false, false},
      {"A1B2", 0, "", 12, "2D Mode", false, false, false},
      {"Normal7", 2, "", 7, "Space-Timing Mode", true, true, false},
      {"Normal2", -1, "Custom", 2, "Custom", false, false, false},
      {"Normal2", -1, "", 2, "", false, false, true},
      {"Normal2", 5, "", 2, "", false, false, false},
      {"Menu", 0, "", 0, "2D Mode", false, false, false},
  };
  for (const IdentityCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " code " + std::to_string(c.code));
    TestWorld w;
    Scene& s = w.NewScene(c.scene);
    SceneObject* hub = s.CreateObject("GameManager");
    hub->SetActive(false);
    auto* lm = hub->AddComponent<LevelManager>();
    lm->LevelCategoryCode = c.code;
    lm->LevelCategoryName = c.presetName;
    hub->SetActive(true);
    EXPECT_EQ(lm->GetLevelNumber(), c.number);
    EXPECT_EQ(lm->GetLevelCategoryName(), c.name);
    EXPECT_EQ(lm->IsTiming(), c.timing);
    EXPECT_EQ(lm->IsCurved(), c.curved);
    EXPECT_EQ(w.log().Contains(LogLevel::Error, "This level has not define any thing yet!"), c.undefinedError);
  }
}

TEST(LevelManagerTest, NameWithoutDigitsKeepsSceneDataNumber) {
  TestWorld w;
  Scene& s = w.NewScene("FinalLevel");
  SceneObject* hub = s.CreateObject("GameManager");
  hub->SetActive(false);
  auto* lm = hub->AddComponent<LevelManager>();
  // Stands for a number stored with the scene: activation finds no digits in FinalLevel and must
  // leave the 9 alone.
  lm->LevelNumber = 9;
  hub->SetActive(true);
  EXPECT_EQ(lm->LevelNumber, 9);
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "FinalLevel"));
}

TEST(LevelManagerTest, DataTables) {
  EXPECT_EQ(Data::LevelCategories[0], "Normal");
  EXPECT_EQ(Data::LevelCategories[3], "Portal");
  // The table counts from zero, so the numeral for n is at n - 1.
  EXPECT_EQ(Data::RomeNumbers[3], "IV");
  EXPECT_EQ(Data::RomeNumbers[9], "X");
  EXPECT_FLOAT_EQ(Data::Music::defaultEffectVolume / 10, 0.7f);
}

}  // namespace
