// The keys are what players' preference files hold: their names must not drift, and the typed keys
// must keep each key to its one type.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/pref_keys.h"
#include "platform/prefs/prefs_store.h"
#include "support/test_world.h"

namespace {

// These checks run at compile time, so a key type that becomes too permissive breaks the build
// instead of failing a test.
static_assert(!std::is_constructible_v<IntKey, std::string>, "keys come from pref_keys.h only");
static_assert(std::is_same_v<decltype(PrefKeys::Immortal.Get(0)), int>);
// The key decides the type, not the default: an int default still yields a float.
static_assert(std::is_same_v<decltype(PrefKeys::Difficulty.Get(1)), float>);
// Asks only whether the call to Set compiles, which lets the refused pairs be asserted as well as
// the accepted ones. The key is const, so Set must be callable on a const key.
template <class Key, class Value>
concept Settable = requires(const Key& key, Value value) { key.Set(value); };
static_assert(Settable<IntKey, int> && Settable<FloatKey, float> && Settable<StringKey, const char*>);
static_assert(!Settable<IntKey, float>, "a fraction is not cut silently");
static_assert(!Settable<StringKey, int>);

TEST(PrefKeysTest, KeysKeepTheirStoredNames) {
  // The stored forms differ in detail: OldProgress pads to two digits (7 gives 07),
  // CategoryProgress appends the number unpadded, and BestTime adds a suffix to another key's
  // name.
  const std::pair<std::string, std::string> keys[] = {
      {PrefKeys::DifficultyRawdata.Name(), "Difficulty_Rawdata"},
      {PrefKeys::SkillReleasing.Name(), "Skill-Releasing"},
      {PrefKeys::IsPlayerTutorialEnabled.Name(), "IsPlayerTutorialEnabled"},
      {PrefKeys::Progress("Normal3").Name(), "Normal3Percent"},
      {PrefKeys::Progress("FinalLevel").Name(), "FinalLevelPercent"},
      {PrefKeys::CategoryProgress("Normal", 10).Name(), "Normal10Percent"},
      {PrefKeys::CategoryProgress("FinalLevel", 1).Name(), "FinalLevel1Percent"},
      {PrefKeys::OldProgress(7).Name(), "Level07Percent"},
      {PrefKeys::OldProgress(10).Name(), "Level10Percent"},
      {PrefKeys::TimingRecord(2, 3, 1).Name(), "TimingRecord/2/3/1"},
      {PrefKeys::BestTime(PrefKeys::TimingRecord(2, 3, 1)).Name(), "TimingRecord/2/3/1_BestTime"},
      {PrefKeys::TutorialEnabled("Normal1").Name(), "IsNormal1TutorialEnabled"},
  };
  for (const auto& [name, stored] : keys) EXPECT_EQ(name, stored);
}

TEST(PrefKeysTest, EachKeyReadsAndWritesItsOwnType) {
  TestWorld w;
  PrefKeys::Difficulty.Set(1.3f);
  PrefKeys::TimingRecord(1, 2, 3).Set(23.5f);
  PrefKeys::TutorialEnabled("Normal1").Set("false");
  // Read back through the store by literal name and type, so a typed key that wrote elsewhere or
  // as another type would be caught. The tutorial flag is kept as the string "false", not as a
  // number.
  EXPECT_FLOAT_EQ(w.prefs().GetFloat("Difficulty", 0), 1.3f);
  EXPECT_FLOAT_EQ(w.prefs().GetFloat("TimingRecord/1/2/3", 0), 23.5f);
  EXPECT_EQ(w.prefs().GetString("IsNormal1TutorialEnabled", ""), "false");
  // Readers keep their own defaults.
  EXPECT_EQ(PrefKeys::Immortal.Get(0), 0);
  // Nothing has written this key, so the caller's default comes back.
  EXPECT_EQ(PrefKeys::TargetAdvDeathNum.Get(5), 5);
  EXPECT_TRUE(PrefKeys::Difficulty.Has());
  PrefKeys::Difficulty.Delete();
  EXPECT_FALSE(w.prefs().HasKey("Difficulty"));
}

}  // namespace
