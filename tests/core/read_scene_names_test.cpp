/*
 * Checks that ReadSceneNames loads the encoded scene list as soon as it is added to an object,
 * copes with empty, short and absent lists, and keeps its singleton slot right when two instances
 * exist. LoadList writes the bytes to a temporary data folder and points Resources there before
 * creating the component, an order the tests depend on because they read the names without
 * stepping a frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/read_scene_names.h"
#include "platform/resources/scene_list.h"
#include "support/test_world.h"

namespace {

// A scene list resource under a fresh data root, then a ReadSceneNames that loads it.
ReadSceneNames* LoadList(TestWorld& w, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(w.tempDir() / "data/LevelNames");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything loads it.
  std::ofstream(w.tempDir() / "data/LevelNames/LevelNames.bytes", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Resources::SetRoot(w.tempDir() / "data");
  Scene& s = w.NewScene("new_welcome");
  return s.CreateObject("Menu")->AddComponent<ReadSceneNames>();
}

TEST(ReadSceneNamesTest, ReadsNamesInFileOrder) {
  TestWorld w;
  // Above 127, the most a signed byte can count, so the reader is tried on more than short names.
  const std::string longName(200, 'x');
  std::vector<std::uint8_t> bytes = EncodeSceneList({"Logo", "new_welcome", longName});
  ReadSceneNames* r = LoadList(w, bytes);
  EXPECT_EQ(r->BuildLoadFilename(), "LevelNames/LevelNames");
  ASSERT_EQ(r->scenes.size(), 3u);
  EXPECT_EQ(r->scenes[0], "Logo");
  EXPECT_EQ(r->scenes[1], "new_welcome");
  EXPECT_EQ(r->scenes[2], longName);
  EXPECT_EQ(ReadSceneNames::singleton, r);
}

TEST(ReadSceneNamesTest, BadListsLeaveScenesUnsetOrPartial) {
  {
    TestWorld w;
    ReadSceneNames* r = LoadList(w, EncodeSceneList({}));
    EXPECT_TRUE(r->scenes.empty());
  }
  {
    // Count 3 but only two names: the third entry stays empty and the end of data is reported.
    TestWorld w;
    std::vector<std::uint8_t> bytes = EncodeSceneList({"A", "B"});
    // The count leads the encoded data: this turns 2 into 3 and leaves the names as they were. The
    // list is sized from the count, hence three entries.
    bytes[0] = 3;
    ReadSceneNames* r = LoadList(w, bytes);
    ASSERT_EQ(r->scenes.size(), 3u);
    EXPECT_EQ(r->scenes[1], "B");
    EXPECT_EQ(r->scenes[2], "");
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "end of data"));
  }
  {
    TestWorld w;
    // No LevelNames folder was written under this root, so there is no list to load.
    Resources::SetRoot(w.tempDir());
    ReadSceneNames* r = w.NewScene("new_welcome").CreateObject("Menu")->AddComponent<ReadSceneNames>();
    EXPECT_TRUE(r->scenes.empty());
  }
}

TEST(ReadSceneNamesTest, SecondInstanceTakesTheSlotWithAnError) {
  TestWorld w;
  Scene& s = w.NewScene("new_welcome");
  auto* first = s.CreateObject("A")->AddComponent<ReadSceneNames>();
  EXPECT_FALSE(w.log().Contains(LogLevel::Error, "Error assigning singleton"));
  auto* second = s.CreateObject("B")->AddComponent<ReadSceneNames>();
  EXPECT_TRUE(w.log().Contains(LogLevel::Error,
                               "Error assigning singleton - Have you got two components of this type in the scene?"));
  EXPECT_EQ(ReadSceneNames::singleton, second);
  // The slot now belongs to the second instance, so destroying the first must not clear it; only
  // the holder's own destruction does.
  Destroy(first->gameObject);
  w.Step();
  EXPECT_EQ(ReadSceneNames::singleton, second);
  Destroy(second->gameObject);
  w.Step();
  EXPECT_EQ(ReadSceneNames::singleton, nullptr);
}

}  // namespace
