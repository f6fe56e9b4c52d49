/*
 * Drives a PrefsStore through real files and checks both its answers and what ends up on disk.
 * Most tests share one path: open a file in a fresh temporary directory, set or delete values,
 * flush, then read the file back directly or through a second store. The failure tests put
 * something in the way first, such as damaged JSON, a non-regular file, a held lock or a file size
 * cap, and check that existing data survives. Captured log lines and SavingOffReason show how a
 * problem is reported. Helper objects undo their limits and locks when they leave scope, so the
 * inner blocks in the tests matter.
 */
#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <set>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/prefs/temp_dir.h"
#include "support/test_world.h"

namespace {

// Caps the size of any file this process writes, so writes fail halfway (EFBIG) as on a full disk.
class FileSizeLimit {
 public:
  // SIGXFSZ kills the process by default when a write passes the limit. Ignoring it first makes
  // the write return EFBIG instead, which the store can then handle as an ordinary failed save.
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Starting from a copy keeps the hard limit as it was. Only the soft limit drops, so an
    // unprivileged process can raise it again in the destructor.
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  // The limit is restored before the signal handler, so there is no moment when the cap is active
  // and a long write would raise a deadly signal.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  // A copy would lift the cap when it was destroyed, while the original was still meant to hold
  // it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int);
};

// GoogleTest builds a new fixture object for each test, so the directory and the log capture start
// fresh and no test sees another's files.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  void TearDown() override { Log::SetStderr(true); }
  // Only builds the path. The file does not exist until a test or a save writes it.
  std::filesystem::path File() const { return dir.path / "prefs.json"; }
  TempDir dir;
  LogCapture log;
};

TEST_F(PrefsStoreTest, EachKeyHoldsOneTypeAndOtherReadsGetTheDefault) {
  PrefsStore s;
  EXPECT_EQ(s.GetInt("missing", 7), 7);
  EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(s.GetString("missing", "x"), "x");
  EXPECT_FALSE(s.HasKey("missing"));

  s.SetInt("k", 3);
  EXPECT_EQ(s.GetInt("k"), 3);
  EXPECT_EQ(s.GetFloat("k", -1), -1);  // no conversion between types
  EXPECT_EQ(s.GetString("k", "d"), "d");

  s.SetString("k", "now a string");  // another type replaces the value
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetString("k"), "now a string");

  s.SetFloat("k", 0.25f);
  EXPECT_EQ(s.GetFloat("k"), 0.25f);
  EXPECT_EQ(s.GetString("k", "d"), "d");
  EXPECT_TRUE(s.HasKey("k"));

  // Only one entry exists, in the float map.
  s.Open(File());
  // Both values are set after Open, so the counts below hold whether or not Open keeps what was
  // set before it.
  s.SetInt("other", 1);
  s.SetFloat("k", 0.25f);
  ASSERT_TRUE(s.Save());
  auto j = nlohmann::json::parse(ReadAll(File()));
  // The float section holds k and the int section holds other. Indexing a non-const JSON object
  // with an absent key yields null, whose size is 0, so the string check accepts an empty section
  // or none.
  EXPECT_EQ(j["float"].size(), 1u);
  EXPECT_EQ(j["int"].size(), 1u);
  EXPECT_EQ(j["string"].size(), 0u);
}

TEST_F(PrefsStoreTest, DirtyTracksRealChangesAndDeletes) {
  PrefsStore s;
  s.Open(File());
  EXPECT_FALSE(s.Dirty());
  s.SetInt("a", 1);
  s.SetString("b", "x");
  EXPECT_TRUE(s.Dirty());
  ASSERT_TRUE(s.Flush());
  EXPECT_FALSE(s.Dirty());

  s.SetInt("a", 1);  // same value: nothing to write
  s.DeleteKey("absent");
  EXPECT_FALSE(s.Dirty());

  s.DeleteKey("a");
  EXPECT_TRUE(s.Dirty());
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("b"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  ASSERT_TRUE(s.Flush());

  // A second store sees only what reached the disk, so this proves the deletions were written and
  // not just applied in memory. Reading works even if the first store still holds the lock.
  PrefsStore again;
  again.Open(File());
  EXPECT_FALSE(again.HasKey("a"));
  EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(PrefsStoreTest, ReopenKeepsEveryValueExactly) {
  // Chosen to expose rounding and special cases: 0.1f and 1/3 have no exact binary form, 16777217
  // is 2^24 + 1 and already rounds to 16777216 as a float, and JSON has no number syntax for
  // infinity.
  const float floats[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::min(),
                          16777217.0f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  const std::string unicode = "Ünïcødé ✓ 日本語 🎲 \"quoted\" \\ \n tab\t";
  {
    // The inner scope destroys this store before the file is reopened, so the values checked later
    // can only have come from disk.
    PrefsStore s;
    s.Open(dir.path / "nested" / "deeper" / "prefs.json");  // directories are created on save
    for (int i = 0; i < static_cast<int>(std::size(floats)); ++i) {
      s.SetFloat("f" + std::to_string(i), floats[i]);
    }
    // NaN is kept out of the table because its bit pattern need not survive; only its being NaN is
    // checked.
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.SetInt("min", std::numeric_limits<int>::min());
    s.SetInt("max", std::numeric_limits<int>::max());
    s.SetString("unicode", unicode);
    s.SetString("ключ", "");
    ASSERT_TRUE(s.Flush());
  }
  PrefsStore s;
  EXPECT_TRUE(s.Open(dir.path / "nested" / "deeper" / "prefs.json"));
  for (int i = 0; i < static_cast<int>(std::size(floats)); ++i) {
    // The default 12345 is not in the table, so a key lost on the way fails the comparison instead
    // of passing by chance.
    const float got = s.GetFloat("f" + std::to_string(i), 12345.0f);
    // Comparing bits tells -0.0f from 0.0f, which == treats as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << i << " = " << floats[i] << " came back as " << got;
  }
  EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
  EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(s.GetString("unicode"), unicode);
  EXPECT_TRUE(s.HasKey("ключ"));
  EXPECT_FALSE(s.Dirty());
}

TEST_F(PrefsStoreTest, MissingFileIsAnEmptyStore) {
  PrefsStore s;
  EXPECT_TRUE(s.Open(File()));
  EXPECT_FALSE(s.HasKey("anything"));
  EXPECT_FALSE(std::filesystem::exists(File()));  // nothing written until there is something to
  EXPECT_TRUE(s.Flush());
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Dump();
}

// Files that are not a store at all: each must be moved aside untouched, logged with both paths, and
// give an empty store.
TEST_F(PrefsStoreTest, CorruptFilesAreMovedAsideAndLogged) {
  // These faults concern the shape of the whole file. An unknown section condemns it even though
  // its int section is well formed, whereas a single bad value inside a known section costs only
  // that entry, as a later test shows.
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"bad json", R"({"int": {"a": 1)"},
      {"empty file", ""},
      {"top level array", R"([1, 2])"},
      {"section not an object", R"({"int": [1]})"},
      {"unknown section", R"({"int": {}, "bool": {"a": true}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir local;
    const auto file = local.path / "prefs.json";
    WriteAll(file, c.text);
    log.Clear();

    PrefsStore s;
    EXPECT_FALSE(s.Open(file));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(std::filesystem::exists(file));

    std::filesystem::path aside;
    // The original name is gone by now and FilesIn skips lock files, so the one file left to find
    // is the one moved aside.
    for (const auto& f : FilesIn(local.path)) aside = f;
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(aside.filename().string().find("prefs.json.corrupt-"), std::string::npos);
    EXPECT_EQ(ReadAll(aside), c.text);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, aside.string())) << log.Dump();

    // The store is usable and a save writes a fresh file beside the kept one.
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Flush());
    PrefsStore again;
    EXPECT_TRUE(again.Open(file));
    EXPECT_EQ(again.GetInt("a"), 1);
  }
}

// What stands at the path is someone else's: it is named in the error and never moved, replaced or
// written, and nothing is created beside it.
TEST_F(PrefsStoreTest, PathsThatAreNotRegularFilesAreRefusedAndLeftAlone) {
  const struct {
    const char* what;
    const char* message;
    // Lambdas without captures convert to this plain function pointer. A failing ASSERT inside one
    // returns from the lambda only, not from the test.
    void (*make)(const std::filesystem::path&);
  } cases[] = {
      {"directory", "is a directory",
       [](const std::filesystem::path& p) {
         std::filesystem::create_directory(p);
         WriteAll(p / "letter.txt", "mine");
       }},
      {"fifo", "is a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"symlink", "is a symbolic link",
       [](const std::filesystem::path& p) {
         WriteAll(p.parent_path() / "real.json", R"({"int": {"a": 1}})");
         std::filesystem::create_symlink("real.json", p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir local;
    const auto file = local.path / "prefs.json";
    c.make(file);
    // symlink_status looks at the link itself; status would follow it and report the regular file
    // behind it.
    const auto before = std::filesystem::symlink_status(file).type();
    log.Clear();

    std::string problem;
    EXPECT_FALSE(PrefsStore::CheckFile(file, &problem));
    EXPECT_NE(problem.find(c.message), std::string::npos) << problem;

    PrefsStore s;
    EXPECT_FALSE(s.Open(file));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << log.Dump();
    s.SetInt("a", 2);
    // The store still takes values in memory, but the refusal at Open keeps saving off, and
    // SavingOffReason must say why.
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.SavingOffReason().empty());

    EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
    std::set<std::string> names;
    // Lists the directory directly instead of through FilesIn, so that even a lock file created
    // beside the path would fail the test.
    for (const auto& e : std::filesystem::directory_iterator(local.path)) names.insert(e.path().filename());
    if (before == std::filesystem::file_type::symlink) {
      EXPECT_EQ(names, (std::set<std::string>{"prefs.json", "real.json"}));
      EXPECT_EQ(ReadAll(local.path / "real.json"), R"({"int": {"a": 1}})");
    } else {
      EXPECT_EQ(names, std::set<std::string>{"prefs.json"});
    }
    if (before == std::filesystem::file_type::directory) {
      EXPECT_EQ(ReadAll(file / "letter.txt"), "mine");
    }
  }
  std::string problem;
  EXPECT_TRUE(PrefsStore::CheckFile(File(), &problem)) << "an absent file is fine";
  WriteAll(File(), "{}");
  EXPECT_TRUE(PrefsStore::CheckFile(File(), &problem)) << "so is a regular one";
}

TEST_F(PrefsStoreTest, TwoCorruptFilesInOneSecondBothSurvive) {
  WriteAll(File(), "broken one");
  PrefsStore s;
  s.Open(File());
  WriteAll(File(), "broken two");
  // This Open follows the first almost at once, so a name based on the time alone could repeat.
  // Comparing the contents shows that the second move did not overwrite the first file.
  s.Open(File());
  std::set<std::string> kept;
  for (const auto& f : FilesIn(dir.path)) kept.insert(ReadAll(f));
  EXPECT_EQ(kept, (std::set<std::string>{"broken one", "broken two"}));
}

TEST_F(PrefsStoreTest, HandWrittenValuesAreAccepted) {
  // The JSON parser stores 1 as an integer and 5.0 as a floating-point number, so the loader has
  // to judge by value: 5.0 is whole and fits an int, while 1.5 would be dropped.
  WriteAll(File(), R"({"float": {"volume": 1, "gain": 0.5}, "int": {"level": -4, "whole": 5.0}})");
  PrefsStore s;
  EXPECT_TRUE(s.Open(File()));
  EXPECT_EQ(s.GetFloat("volume"), 1.0f);
  EXPECT_EQ(s.GetFloat("gain"), 0.5f);
  EXPECT_EQ(s.GetInt("level"), -4);
  EXPECT_EQ(s.GetInt("whole"), 5);
}

// One bad entry costs that entry only: the player's other records load, the warning names what was
// dropped, and the first save keeps the original file beside the store.
TEST_F(PrefsStoreTest, BadEntriesAreDroppedAndEveryGoodOneKept) {
  struct Entry {
    const char* map;
    const char* value;  // JSON text
  };
  // The range cases lie outside their types: int ends at 2147483647 and -2147483648, and float
  // near 3.4e38. In the last case both entries are valid alone, but neither is kept, because
  // nothing says which one is right.
  const struct {
    const char* what;
    std::vector<Entry> bad;  // all under the key "bad"
    const char* named;       // in the warning
  } cases[] = {
      {"int out of range", {{"int", "3000000000"}}, R"(int "bad")"},
      {"int below range", {{"int", "-2147483649"}}, R"(int "bad")"},
      {"int not whole", {{"int", "1.5"}}, R"(int "bad")"},
      {"int is a string", {{"int", R"("7")"}}, R"(int "bad")"},
      {"int is a bool", {{"int", "true"}}, R"(int "bad")"},
      {"float beyond float range", {{"float", "1e300"}}, R"(float "bad")"},
      {"float is a word", {{"float", R"("fast")"}}, R"(float "bad")"},
      {"float is an array", {{"float", "[1]"}}, R"(float "bad")"},
      {"string is a number", {{"string", "5"}}, R"(string "bad")"},
      {"string is null", {{"string", "null"}}, R"(string "bad")"},
      {"key in two maps", {{"int", "1"}, {"string", R"("x")"}}, R"("bad" is in both)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir local;
    const auto file = local.path / "prefs.json";
    auto j = nlohmann::json::parse(
        R"({"int": {"Normal1Percent": 37}, "float": {"Sensitivity": 0.5}, "string": {"LeftKey": "a"}})");
    for (const Entry& e : c.bad) j[e.map]["bad"] = nlohmann::json::parse(e.value);
    const std::string original = j.dump(2);
    WriteAll(file, original);
    log.Clear();

    PrefsStore s;
    // False here means that something was dropped, not that the store is unusable: the good
    // entries are loaded and saving still works.
    EXPECT_FALSE(s.Open(file));
    EXPECT_EQ(s.GetInt("Normal1Percent"), 37);
    EXPECT_EQ(s.GetFloat("Sensitivity"), 0.5f);
    EXPECT_EQ(s.GetString("LeftKey"), "a");
    EXPECT_FALSE(s.HasKey("bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.named)) << log.Dump();
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Dump();
    EXPECT_EQ(ReadAll(file), original) << "nothing is written before a save";
    EXPECT_FALSE(std::filesystem::exists(local.path / "prefs.json.bak"));

    // Changing 37 to 40 makes the store dirty; setting an equal value would not.
    s.SetInt("Normal1Percent", 40);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(ReadAll(local.path / "prefs.json.bak"), original);
    EXPECT_TRUE(log.Contains((local.path / "prefs.json.bak").string())) << log.Dump();
    PrefsStore again;
    // The first save wrote only good entries, so this Open has nothing to drop and returns true.
    EXPECT_TRUE(again.Open(file));
    EXPECT_EQ(again.GetInt("Normal1Percent"), 40);
    EXPECT_EQ(again.GetString("LeftKey"), "a");
    EXPECT_FALSE(again.HasKey("bad"));
  }
}

TEST_F(PrefsStoreTest, BackupCopiesNeverReplaceEarlierOnes) {
  WriteAll(dir.path / "prefs.json.bak", "an earlier copy");
  const std::string first = R"({"int": {"a": 1, "bad": 0.5}})";
  const std::string second = R"({"int": {"a": 2, "bad": 0.25}})";
  for (const std::string& text : {first, second}) {
    WriteAll(File(), text);
    // Declared inside the loop so that it is destroyed, and its lock released, before the next
    // round opens the same file.
    PrefsStore s;
    s.Open(File());
    s.SetInt("b", 1);
    ASSERT_TRUE(s.Flush());
    s.SetInt("b", 2);  // later saves have nothing more to keep
    ASSERT_TRUE(s.Flush());
  }
  // A multiset also counts duplicates, so a needless extra copy from the second flush of a round
  // would show up. Exactly three are expected: the earlier one and one per round.
  std::multiset<std::string> copies;
  for (const auto& f : FilesIn(dir.path)) {
    if (f.filename() != "prefs.json") copies.insert(ReadAll(f));
  }
  EXPECT_EQ(copies, (std::multiset<std::string>{"an earlier copy", first, second}));
}

// Holds a store's lock the way another running game would.
class OtherInstance {
 public:
  explicit OtherInstance(const std::filesystem::path& store)
      : fd_(::open((store.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // flock locks belong to the open file description, so a separate open conflicts even within
    // one process, which lets a single test play both instances. LOCK_NB makes a lock that is
    // already taken fail at once instead of hanging.
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~OtherInstance() { ::close(fd_); }
  OtherInstance(const OtherInstance&) = delete;
  OtherInstance& operator=(const OtherInstance&) = delete;

 private:
  int fd_;
};

// While another instance runs on the file, its temporary file in flight is not swept and this one
// reads but never writes, so neither undoes the other's records.
TEST_F(PrefsStoreTest, ASecondInstanceNeitherSweepsNorSaves) {
  const std::string stored = R"({"int": {"Normal1Percent": 40}})";
  WriteAll(File(), stored);
  const auto inFlight = dir.path / ".prefs.json.tmp-999999-0";
  {
    // The lock has to be held before the store opens, since Open is where the store finds the
    // other instance and skips the sweep.
    OtherInstance other(File());
    WriteAll(inFlight, "half a save");
    PrefsStore s;
    // Open succeeds because the values were read; that saving is off shows only in the warning and
    // in SavingOffReason.
    EXPECT_TRUE(s.Open(File()));
    EXPECT_EQ(s.GetInt("Normal1Percent"), 40);
    EXPECT_TRUE(std::filesystem::exists(inFlight));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.lock")) << log.Dump();
    EXPECT_NE(s.SavingOffReason().find("another"), std::string::npos) << s.SavingOffReason();

    s.SetInt("Normal1Percent", 10);
    EXPECT_EQ(s.GetInt("Normal1Percent"), 10);  // the game still sees its own changes
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(s.Flush());
    EXPECT_EQ(ReadAll(File()), stored);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Dump();
  }
  // Once the other has gone, its leftover is swept and saving works.
  PrefsStore s;
  s.Open(File());
  EXPECT_FALSE(std::filesystem::exists(inFlight));
  EXPECT_TRUE(s.SavingOffReason().empty());
  s.SetInt("Normal1Percent", 50);
  EXPECT_TRUE(s.Flush());
}

TEST_F(PrefsStoreTest, FailedSaveStaysDirtyLogsOnceAndRetries) {
  // A regular file where the directory should be makes every write fail (works as root too).
  const auto blocker = dir.path / "blocked";
  WriteAll(blocker, "not a directory");
  PrefsStore s;
  s.Open(blocker / "prefs.json");
  s.SetInt("a", 1);
  EXPECT_FALSE(s.Flush());
  EXPECT_TRUE(s.Dirty());
  EXPECT_FALSE(s.Flush());
  EXPECT_EQ(log.Count("saving"), 1) << log.Dump();  // not once per frame
  EXPECT_TRUE(log.Contains(LogLevel::Error, (blocker / "prefs.json").string()));

  // With the blocking file gone, the next save can create the directory itself. The same store
  // recovers without being reopened or having its value set again.
  std::filesystem::remove(blocker);
  EXPECT_TRUE(s.Flush());
  EXPECT_FALSE(s.Dirty());
  PrefsStore again;
  again.Open(blocker / "prefs.json");
  EXPECT_EQ(again.GetInt("a"), 1);
}

TEST_F(PrefsStoreTest, WriteFailingHalfwayLeavesTheOldFileWhole) {
  PrefsStore s;
  s.Open(File());
  s.SetString("old", "content");
  ASSERT_TRUE(s.Save());
  const std::string before = ReadAll(File());

  s.SetString("big", std::string(64 * 1024, 'x'));
  // Declared outside the block so that the result is checked after the cap is lifted, and neither
  // the checks nor their output run under it.
  bool ok = true;
  {
    FileSizeLimit limit(4096);
    ok = s.Save();
  }

  EXPECT_FALSE(ok);
  EXPECT_TRUE(s.Dirty());
  EXPECT_EQ(ReadAll(File()), before);
  // No temporary file is left behind.
  EXPECT_EQ(FilesIn(dir.path).size(), 1u);
  // The failed save left the store dirty, so a plain Flush is enough to write the big value now.
  EXPECT_TRUE(s.Flush());
  EXPECT_NE(ReadAll(File()), before);
}

// The engine retries every frame while the disk is full: one error line for the cause, one line when
// saving works again, and every value set meanwhile reaches the file.
TEST(PrefsSaveFailureTest, FullDiskIsLoggedOnceAndNothingSetMeanwhileIsLost) {
  TestWorld world;
  world.NewScene();
  // At 64 KiB this value alone exceeds the 4096-byte cap, so a save cannot fit however few keys
  // have been added.
  world.prefs().SetString("big", std::string(64 * 1024, 'x'));
  {
    FileSizeLimit limit(4096);
    for (int i = 0; i < 100; ++i) {
      world.prefs().SetInt("k" + std::to_string(i), i);
      world.Step();
    }
  }
  EXPECT_EQ(world.log().Count("saving"), 1) << world.log().Dump();
  EXPECT_TRUE(world.prefs().Dirty());
  // One step without the cap is enough to write everything, though no value has changed since the
  // last failure.
  world.Step();
  EXPECT_FALSE(world.prefs().Dirty());
  EXPECT_EQ(world.log().Count("again"), 1) << world.log().Dump();

  PrefsStore reread;
  reread.Open(world.prefsFile());
  EXPECT_EQ(reread.GetString("big").size(), 64u * 1024u);
  // The default -1 is never among the stored values 0 to 99, so a lost key cannot pass for a real
  // one.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(reread.GetInt("k" + std::to_string(i), -1), i);
}

TEST_F(PrefsStoreTest, SaveWithoutOpenFailsCleanly) {
  PrefsStore s;
  s.SetInt("a", 1);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no file opened"));
}

TEST_F(PrefsStoreTest, DefaultFileFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before any setenv call, because changing the environment may invalidate the pointers
  // getenv returned.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(PrefsStore::DefaultFile(), "/xdg/data/runcube/prefs.json");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PrefsStore::DefaultFile(), "/home/player/.local/share/runcube/prefs.json");
  // The XDG base directory specification requires absolute paths, so a relative value counts as
  // unset and the HOME fallback applies.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(PrefsStore::DefaultFile(), "/home/player/.local/share/runcube/prefs.json");

  // The old pointer serves only to tell set from unset; the text comes from the copy. The
  // environment is shared by the whole process, so leaving it changed would affect later tests.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
