// Reading a look from the settings: what is there is taken, what is wrong is warned about and
// left at its default, and a file or look that is missing gives no look at all.
#include <gtest/gtest.h>

#include "platform/render/look_settings.h"
#include "support/test_world.h"

TEST(LookSettingsTest, ReadsALookAndItsLayers) {
  TestWorld w;
  // Look "2" is picked by its key, while the seed sits beside "looks" at the top level. The second
  // layer leaves out its count and distance, which is allowed.
  const auto look = LookSettings::Parse(R"({"seed": 9, "looks": {"2": {
      "sky": {"zenith": [0.1, 0.2, 0.3], "clouds": [1, 1, 1, 0.25]},
      "ambientSky": [0.5, 0.4, 0.3, 1],
      "scenery": [{"shape": "islands", "count": 12, "distance": [5, 50], "emission": 0.5},
                  {"shape": "planets", "size": [10, 20]}]}}})",
                                        "2", "test");
  ASSERT_TRUE(look);
  EXPECT_EQ(look->seed, 9u);
  EXPECT_FALSE(look->sky.keep);
  EXPECT_FLOAT_EQ(look->sky.zenith.b, 0.3f);
  EXPECT_FLOAT_EQ(look->sky.zenith.a, 1) << "alpha defaults to opaque";
  EXPECT_FLOAT_EQ(look->sky.clouds.a, 0.25f);
  EXPECT_FLOAT_EQ(look->sky.horizon.r, SkyLook{}.horizon.r) << "left out: the default";
  EXPECT_FLOAT_EQ(look->ambientSky.g, 0.4f);
  ASSERT_EQ(look->scenery.size(), 2u);
  EXPECT_EQ(look->scenery[0].shape, SceneryShape::Islands);
  EXPECT_EQ(look->scenery[0].count, 12);
  EXPECT_FLOAT_EQ(look->scenery[0].distance.y, 50);
  EXPECT_EQ(look->scenery[1].shape, SceneryShape::Planets);
  EXPECT_FLOAT_EQ(look->scenery[1].size.x, 10);
  // Left-out fields are not errors: a look with gaps but no wrong value parses without one
  // warning.
  EXPECT_EQ(w.log().First(LogLevel::Warning), nullptr);

  // The sky may be the word "keep" in place of an object, which sets the flag that is false for
  // the sky described above.
  const auto space = LookSettings::Parse(R"({"looks": {"3": {"sky": "keep"}}})", "3", "test");
  ASSERT_TRUE(space);
  EXPECT_TRUE(space->sky.keep);
}

TEST(LookSettingsTest, BadValuesKeepDefaultsAndWarn) {
  // Each case spoils one value, and the expected text is the quoted key, so the warning has to
  // name the field at fault.
  struct Case {
    const char* json;
    const char* warning;  // part of the warning expected
  };
  const Case cases[] = {
      {R"({"looks": {"1": {"ambientSky": [1, 2]}}})", "\"ambientSky\""},
      {R"({"looks": {"1": {"ambientSky": "blue"}}})", "\"ambientSky\""},
      {R"({"looks": {"1": {"sky": 3}}})", "\"sky\""},
      {R"({"looks": {"1": {"scenery": [{"shape": "towers", "count": 3}]}}})", "\"shape\""},
      {R"({"looks": {"1": {"scenery": [{"shape": "pillars", "count": -4}]}}})", "\"count\""},
      {R"({"looks": {"1": {"scenery": [{"shape": "pillars", "count": 1e9}]}}})", "\"count\""},
      {R"({"looks": {"1": {"scenery": [{"shape": "pillars", "distance": [50, 5]}]}}})", "\"distance\""},
      {R"({"looks": {"1": {"scenery": {"shape": "pillars"}}}})", "\"scenery\""},
      {R"({"seed": -1, "looks": {"1": {}}})", "\"seed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new world for each case, so a warning from an earlier case can't satisfy this one.
    TestWorld w;
    const auto look = LookSettings::Parse(c.json, "1", "test");
    ASSERT_TRUE(look) << "a bad value never costs the whole look";
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, c.warning));
    // Holds for the cases that spoil another field too, as none of them gives a valid ambientSky.
    EXPECT_FLOAT_EQ(look->ambientSky.r, LookSettings{}.ambientSky.r);
    for (const SceneryLayer& l : look->scenery) {
      // The "towers" case has a valid count of 3, so a layer with an unknown shape must be dropped
      // or left at count 0. Counts of -4 and 1e9 are replaced by 0, not clamped to a nearest
      // limit.
      EXPECT_EQ(l.count, 0);
      // The reversed pair [50, 5] must not come through as it is, since x is the near end of the
      // range and y the far end.
      EXPECT_LE(l.distance.x, l.distance.y);
    }
  }
}

TEST(LookSettingsTest, MissingFileOrLookGivesNone) {
  // Besides text that is no JSON, this covers a root that is not an object, a look under another
  // key, a look that is a number and a key given twice. Unlike a bad field, each of these costs
  // the whole look.
  for (const char* json : {"", "not json", "[1, 2]", R"({"looks": {"2": {}}})", R"({"looks": {"1": 4}})",
                           R"({"looks": {"1": {}, "1": {}}})"}) {
    SCOPED_TRACE(json);
    TestWorld w;
    EXPECT_FALSE(LookSettings::Parse(json, "1", "test"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "plain look"));
  }
  TestWorld w;
  EXPECT_FALSE(LookSettings::Load("1", "Settings/no_such_looks"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "not found"));
  EXPECT_TRUE(LookSettings::Load("1")) << "the shipped settings have chapter 1";
}
