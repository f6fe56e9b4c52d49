/*
 * Runs hint texts through the placeholder filling and compares the result with the bound keys in
 * upper case; unknown names, other letter case and unclosed braces must come back untouched.
 */
#include <gtest/gtest.h>

#include "localisation/key_hints.h"
#include "support/test_world.h"

namespace {

TEST(KeyHintsTest, PlaceholdersShowTheBoundKeysUpperCase) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // "WLSPACE" is the W of a key not rebound, then L and SPACE.
  const Case cases[] = {
      {"Press {LeftKey} and {RightKey} to steer", "Press Q and D to steer"},  // D: not rebound
      {"{ForwardKey}{FlyKey}{SkillKey}", "WLSPACE"},
      {"{Nope} {leftkey} {} { {LeftKey", "{Nope} {leftkey} {} { {LeftKey"},
      {"{{LeftKey}}", "{Q}"},
      {"a}b{LeftKey}}", "a}bQ}"},
      {"no hint", "no hint"},
      {"", ""},
  };
  TestWorld w;
  Prefs::SetString("LeftKey", "q");
  Prefs::SetString("FlyKey", "L");
  Prefs::SetString("SkillKey", "space");
  for (const Case& c : cases) EXPECT_EQ(KeyHints::Fill(c.text), c.shown) << c.text;
}

}  // namespace
