// The ghost and death-marks files: what is written reads back the same, and anything that is not a
// whole file of this version is refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "ghosts/death_marks.h"
#include "ghosts/ghost_track.h"

namespace {

// A track of known values for the tests to encode. Position and rotation change with every pose,
// up to z = 78 and a yaw of 390 degrees at the last one, so a swapped or shifted pose would show
// and the packing of rotations is tried over more than a full turn.
GhostTrack SampleTrack() {
  GhostTrack t;
  t.scene = "Normal3";
  t.stepSeconds = 0.014f;
  t.score = {87.5f, false, 12.25f};
  for (int i = 0; i < 40; ++i)
    t.poses.push_back({{0.1f * i, 0.5f, 2.0f * i}, Quaternion::Euler(3.0f * i, 10.0f * i, -7.0f * i)});
  return t;
}

TEST(GhostFormat, ATrackReadsBackAsItWasWritten) {
  const GhostTrack t = SampleTrack();
  GhostTrack back;
  std::string problem;
  ASSERT_TRUE(DecodeGhost(EncodeGhost(t), back, &problem)) << problem;
  EXPECT_EQ(back.scene, t.scene);
  EXPECT_FLOAT_EQ(back.stepSeconds, t.stepSeconds);
  EXPECT_FLOAT_EQ(back.score.progress, 87.5f);
  EXPECT_FALSE(back.score.won);
  EXPECT_FLOAT_EQ(back.score.seconds, 12.25f);
  ASSERT_EQ(back.poses.size(), t.poses.size());
  for (std::size_t i = 0; i < t.poses.size(); ++i) {
    EXPECT_FLOAT_EQ(back.poses[i].position.z, t.poses[i].position.z);
    // The rotation is packed to 16 bits a component: the same turn within a tenth of a degree.
    const Quaternion a = back.poses[i].rotation, b = t.poses[i].rotation;
    // The absolute value is needed because a quaternion and its negative are the same rotation,
    // and the packed one may come back with either sign.
    EXPECT_GT(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 0.99999f) << "pose " << i;
  }
  // In order: mark, version, length of the name, the 7 letters of Normal3, step time, progress,
  // won flag, seconds, pose count, poses and checksum. A pose is three 4-byte floats and four
  // 2-byte rotation components, 20 bytes; the whole is 32 + 800 + 4 = 836.
  EXPECT_EQ(EncodeGhost(t).size(), 4 + 2 + 2 + 7 + 4 + 4 + 1 + 4 + 4 + 40 * 20 + 4u) << "20 bytes a step";
}

TEST(GhostFormat, AnythingButAWholeFileOfThisVersionIsRefused) {
  const std::string good = EncodeGhost(SampleTrack());
  std::string otherVersion = good;
  // Byte 4 is the first after the four-letter mark and begins the version. The checksum is left as
  // it was, yet the reason must name the version, so the version is judged before the checksum.
  otherVersion[4] = 2;
  std::string flipped = good;
  // The middle, byte 418 of 836, lies among the poses. Length and header stay valid, so only the
  // checksum can give the damage away.
  flipped[good.size() / 2] ^= 0x20;
  std::string tooMany = good;
  // The offset is 31: 15 bytes up to the end of the name, 13 of step time and score, then the last
  // byte of the count. The file now claims over two billion poses and must be refused for that
  // claim, not for being short.
  tooMany[4 + 2 + 2 + 7 + 13 + 3] = 0x7f;  // the pose count's top byte
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "empty"},
      {"cut in the header", good.substr(0, 10), "cut short"},
      {"cut in the poses", good.substr(0, good.size() - 30), "cut short"},
      {"without its checksum", good.substr(0, good.size() - 4), "cut short"},
      {"with bytes after it", good + "x", "after its end"},
      {"another version", otherVersion, "version 2"},
      {"not a ghost", "RCDM" + good.substr(4), "not a ghost"},
      {"a flipped bit", flipped, "checksum"},
      {"too many poses", tooMany, "too many"},
  };
  for (const auto& c : cases) {
    GhostTrack out;
    // A marker value: a refused file must leave the caller's track as it was.
    out.scene = "untouched";
    std::string problem;
    EXPECT_FALSE(DecodeGhost(c.bytes, out, &problem)) << c.what;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
    EXPECT_EQ(out.scene, "untouched") << c.what;
  }
}

TEST(GhostFormat, AWinBeatsNoWinAFasterWinASlowerOneAndFurtherProgressLess) {
  // The fields are progress, won and seconds. The run that got further also took longer, 40 s
  // against 10, so time cannot be what ranks two unfinished runs.
  const GhostScore fastWin{100, true, 20}, slowWin{100, true, 25}, far{80, false, 40}, near{50, false, 10};
  EXPECT_TRUE(IsBetterRun(fastWin, slowWin));
  EXPECT_FALSE(IsBetterRun(slowWin, fastWin));
  // The comparison is strict, so repeating the same result never replaces a ghost.
  EXPECT_FALSE(IsBetterRun(slowWin, slowWin)) << "a tie is not better";
  EXPECT_TRUE(IsBetterRun(slowWin, far));
  EXPECT_TRUE(IsBetterRun(far, near));
  EXPECT_FALSE(IsBetterRun(near, far));
}

TEST(DeathMarksFormat, TheLatestFiftyAreKeptOldestFirstAndReadBack) {
  DeathMarks m;
  m.scene = "Normal1";
  // The z of each mark is its index. Of 57 marks the first seven, 0 to 6, are dropped, which
  // leaves 7 at the front and 56 at the back.
  for (int i = 0; i < 57; ++i) AddDeathMark(m, {0, 0.5f, static_cast<float>(i)});
  ASSERT_EQ(m.places.size(), 50u);
  EXPECT_FLOAT_EQ(m.places.front().z, 7);
  EXPECT_FLOAT_EQ(m.places.back().z, 56);
  DeathMarks back;
  std::string problem;
  ASSERT_TRUE(DecodeDeathMarks(EncodeDeathMarks(m), back, &problem)) << problem;
  EXPECT_EQ(back.scene, "Normal1");
  ASSERT_EQ(back.places.size(), 50u);
  EXPECT_FLOAT_EQ(back.places.front().z, 7);
  EXPECT_FLOAT_EQ(back.places.back().z, 56);
}

TEST(DeathMarksFormat, AnythingButAWholeFileOfThisVersionIsRefused) {
  DeathMarks m;
  m.scene = "Normal1";
  AddDeathMark(m, {1, 2, 3});
  AddDeathMark(m, {4, 5, 6});
  const std::string good = EncodeDeathMarks(m);
  std::string otherVersion = good;
  otherVersion[4] = 9;
  std::string flipped = good;
  // One bit changes and the length does not, so the checksum has to catch it.
  flipped[good.size() - 8] ^= 1;
  const std::pair<std::string, const char*> cases[] = {
      {"", "empty"},          {good.substr(0, 7), "cut short"}, {good.substr(0, good.size() - 1), "cut short"},
      {good + std::string(1, '\0'), "after its end"}, {otherVersion, "version 9"}, {flipped, "checksum"},
      {"RCGH" + good.substr(4), "not a death-marks"},
  };
  for (const auto& [bytes, says] : cases) {
    DeathMarks out;
    std::string problem;
    EXPECT_FALSE(DecodeDeathMarks(bytes, out, &problem)) << says;
    EXPECT_NE(problem.find(says), std::string::npos) << problem;
    // The output started empty, so this shows that no places were handed over from a refused file.
    EXPECT_TRUE(out.places.empty());
  }
}

}  // namespace
