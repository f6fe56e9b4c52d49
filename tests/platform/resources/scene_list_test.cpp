/*
 * Checks the binary scene list, a four-byte little-endian count followed by length-prefixed UTF-8
 * names, and the text list it is made from. Encoding is tested by round trip and by exact bytes;
 * decoding is also fed damaged input, where an empty optional and a logged reason are expected
 * instead of a partial list. The last test ties both formats together by comparing the data file
 * in the source tree with its text.
 */
#include "platform/resources/scene_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class SceneListTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  void TearDown() override { Log::SetStderr(true); }
  LogCapture log;
};

TEST_F(SceneListTest, RoundTripsNamesOfEveryPrefixSize) {
  const std::vector<std::string> names = {"", "Level1", std::string(127, 'x'),
                                          std::string(128, 'y'), std::string(200, 'z'),
                                          "Übung 練習 🎯", std::string(20000, 'w')};
  // A prefix byte carries seven bits of the length, lowest first, and its top bit says that
  // another follows. 127 still fits one byte; 20000 takes three: 0xA0 0x9C 0x01.
  const Bytes bytes = EncodeSceneList(names);
  EXPECT_EQ(DecodeSceneList(bytes), names);

  // count 7, then "" (len 0), "Level1" (len 6), 127 = 0x7F, 128 = 0x80 0x01, 200 = 0xC8 0x01.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{7, 0, 0, 0}));
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[5], 6);
  // Skips the count, the empty name's prefix, and Level1 with its prefix: offset 12. The next two
  // stops are 140 and 270.
  std::size_t at = 4 + 1 + 1 + 6;
  EXPECT_EQ(bytes[at], 0x7F);
  at += 1 + 127;
  EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 2), (Bytes{0x80, 0x01}));
  at += 2 + 128;
  EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 2), (Bytes{0xC8, 0x01}));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Dump();
}

TEST_F(SceneListTest, EmptyListIsJustAZeroCount) {
  EXPECT_EQ(EncodeSceneList({}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(DecodeSceneList(Bytes{0, 0, 0, 0}), std::vector<std::string>{});
}

TEST_F(SceneListTest, BrokenInputFailsCleanly) {
  // error is a part of the expected message. The prefix 0xFF 0xFF 0xFF 0x7F gives 268435455, a
  // valid length with no data behind it, while four times 0xFF and then 0x0F give 4294967295,
  // above int32. The lying count of 2147483647 has to fail at the second name, where the data
  // ends. 0xC3 opens a two-byte character that 0x28 cannot finish.
  const struct {
    const char* what;
    Bytes bytes;
    const char* error;
  } cases[] = {
      {"no bytes", {}, "truncated count"},
      {"short count", {1, 0, 0}, "truncated count"},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, "negative count"},
      {"count, no names", {1, 0, 0, 0}, "truncated length of name 1"},
      {"prefix cut off", {1, 0, 0, 0, 0x80}, "truncated length of name 1"},
      {"name cut off", {1, 0, 0, 0, 3, 'a', 'b'}, "name 1 of 1 runs past the end"},
      {"second name missing", {2, 0, 0, 0, 1, 'a'}, "truncated length of name 2"},
      {"huge length", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, "runs past the end"},
      {"six-byte prefix", {1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "longer than 5 bytes"},
      {"length over int32", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "out of range"},
      {"lying count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 'a'}, "truncated length of name 2"},
      {"bad utf-8", {1, 0, 0, 0, 2, 0xC3, 0x28}, "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    EXPECT_EQ(DecodeSceneList(c.bytes), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Dump();
  }

  // Every strict prefix of a good list is truncated somewhere and must fail too.
  const Bytes good = EncodeSceneList({"Logo", std::string(300, 'n'), "Practice1"});
  // The list takes 321 bytes, so lengths 0 to 320 are tried; a cut inside the two-byte prefix of
  // the 300-letter name is among them.
  for (std::size_t len = 0; len < good.size(); ++len) {
    EXPECT_EQ(DecodeSceneList(std::span(good.data(), len)), std::nullopt) << "length " << len;
  }
}

TEST_F(SceneListTest, TrailingBytesAreIgnoredWithAWarning) {
  Bytes bytes = EncodeSceneList({"Logo"});
  bytes.push_back(0xAB);
  EXPECT_EQ(DecodeSceneList(bytes), std::vector<std::string>{"Logo"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 bytes after the last name")) << log.Dump();
}

TEST_F(SceneListTest, TextListSkipsCommentsBlanksAndCrlf) {
  const std::string text =
      "\xEF\xBB\xBF# header\r\n\r\n  Logo  \r\n\tnew_welcome\n   # indented comment\n"
      "Übung 1\r\nLast";
  EXPECT_EQ(ParseSceneListText(text),
            (std::vector<std::string>{"Logo", "new_welcome", "Übung 1", "Last"}));
  EXPECT_EQ(ParseSceneListText("# only comments\n\n"), std::vector<std::string>{});

  // One bad line rejects the whole text, and lines are counted from 1. The byte 0xFF cannot occur
  // in UTF-8.
  EXPECT_EQ(ParseSceneListText("Good\nBad\xFF\n"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "line 2")) << log.Dump();
}

// The committed data file is what the game loads; it must match the text it is made from.
TEST_F(SceneListTest, CommittedSceneListMatchesItsSource) {
  Resources::SetRoot(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data");
  const auto scenes = LoadSceneList();
  ASSERT_TRUE(scenes.has_value()) << log.Dump();
  ASSERT_GE(scenes->size(), 2u);
  EXPECT_EQ((*scenes)[0], "Logo");
  EXPECT_EQ((*scenes)[1], "new_welcome");
  const auto text = Resources::ReadFileText(Resources::Root() / "LevelNames/scenes.txt");
  ASSERT_TRUE(text.has_value());
  // Both sides are optionals, so names, order and count must all agree.
  EXPECT_EQ(ParseSceneListText(*text), scenes);
  Resources::SetRoot("data");
}

}  // namespace
