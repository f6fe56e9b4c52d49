/*
 * Exercises the resource loader against real files in a temporary data root: text and byte
 * loading, the order of extensions, caching and the refusal of paths that lead outside. The root
 * and the stderr switch are static state, so SetUp changes them for each test and TearDown sets
 * them again. Failures are checked from two sides, as an empty result and as a captured log entry.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/log/log.h"

namespace {

// A data root in a fresh directory, with `outside/` beside it for escape attempts.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "runcube-res-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's own writable buffer
    // rather than c_str().
    base = mkdtemp(tmpl.data());
    root = base / "data";
    std::filesystem::create_directories(root);
    std::filesystem::create_directories(base / "outside");
    Resources::SetRoot(root);
  }
  void TearDown() override {
    Resources::SetRoot("data");
    std::error_code ec;
    // The error_code overload does not throw, so a failed clean-up cannot keep stderr logging from
    // being switched on again.
    std::filesystem::remove_all(base, ec);
    Log::SetStderr(true);
  }
  void Write(const std::filesystem::path& rel, const std::string& text, bool inRoot = true) {
    const auto p = (inRoot ? root : base) / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns; an existing file is replaced.
    std::ofstream(p, std::ios::binary) << text;
  }
  std::filesystem::path base, root;
  LogCapture log;
};

TEST_F(ResourcesTest, LoadsTextWithoutBomAndBytesAsIs) {
  Write("Language/PC/english.txt", "\xEF\xBB\xBFhello\r\nworld");
  // The explicit length keeps the bytes after the embedded zero; without it the string would end
  // after three.
  Write("Blob/raw.bytes", std::string("\xEF\xBB\xBF\0\x01\xFF", 6));
  EXPECT_EQ(Resources::LoadText("Language/PC/english"), "hello\r\nworld");
  EXPECT_EQ(Resources::LoadBytes("Blob/raw"),
            (std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 0x00, 0x01, 0xFF}));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Dump();
}

TEST_F(ResourcesTest, ExtensionsAreTriedInOrder) {
  Write("a/both.json", "json");
  Write("a/both.bytes", "bytes");
  Write("a/both.txt", "txt");
  Write("a/exact", "exact");
  // The .json file was written first and still loses, and each loader has its own preference: text
  // takes .txt, bytes take .bytes.
  EXPECT_EQ(Resources::LoadText("a/both"), "txt");
  EXPECT_EQ(Resources::LoadBytes("a/both"), (std::vector<std::uint8_t>{'b', 'y', 't', 'e', 's'}));
  EXPECT_EQ(Resources::LoadText("a/exact"), "exact");
  EXPECT_EQ(Resources::Resolve("a/both", {".json", ".txt"}), root / "a/both.json");
  EXPECT_EQ(Resources::Resolve("a/both", {".none", ".bytes"}), root / "a/both.bytes");
  // A directory never counts as the file.
  EXPECT_EQ(Resources::Resolve("a", {""}), std::nullopt);
}

TEST_F(ResourcesTest, CacheHoldsUntilClearedOrRootChanges) {
  Write("c/text.txt", "first");
  Write("c/data.bytes", "first");
  EXPECT_EQ(Resources::LoadText("c/text"), "first");
  // "first" has five bytes and "second" has six, so the size alone shows which version came back.
  EXPECT_EQ(Resources::LoadBytes("c/data")->size(), 5u);
  Write("c/text.txt", "second");
  Write("c/data.bytes", "second");
  EXPECT_EQ(Resources::LoadText("c/text"), "first");
  EXPECT_EQ(Resources::LoadBytes("c/data")->size(), 5u);
  Resources::ClearCache();
  EXPECT_EQ(Resources::LoadText("c/text"), "second");
  EXPECT_EQ(Resources::LoadBytes("c/data")->size(), 6u);

  Write("c/text.txt", "third");
  // Setting the same root again is enough to drop the cache.
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadText("c/text"), "third");
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
  Write("outside/secret.txt", "secret", /*inRoot=*/false);
  Write("inside/real.txt", "real");
  std::filesystem::create_symlink(base / "outside/secret.txt", root / "inside/escape.txt");
  std::filesystem::create_symlink(base / "outside", root / "linkdir");
  std::filesystem::create_symlink(root / "inside/real.txt", root / "inside/alias.txt");
  std::filesystem::create_symlink("real.txt", root / "inside/relalias.txt");

  const std::string absolute = (base / "outside/secret").string();
  // The target outside exists, so a plain not-found cannot explain these results.
  // inside/../../outside/secret climbs from data/inside to the base directory, inside/.. comes
  // back to the root itself, and the two link paths leave the root only once the link is followed.
  const std::string refused[] = {absolute, "../outside/secret", "inside/../../outside/secret",
                                 "inside/..",  "inside\\real",       "inside/escape",
                                 "linkdir/secret", ""};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_EQ(Resources::LoadText(path), std::nullopt);
    EXPECT_EQ(Resources::LoadBytes(path), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused path '" + path + "'")) << log.Dump();
  }
  // Symlinks that stay inside the root are fine.
  EXPECT_EQ(Resources::LoadText("inside/alias"), "real");
  EXPECT_EQ(Resources::LoadText("inside/relalias"), "real");
  // A root reached through a symlink is still the root.
  std::filesystem::create_symlink(root, base / "rootlink");
  Resources::SetRoot(base / "rootlink");
  EXPECT_EQ(Resources::LoadText("inside/real"), "real");
  EXPECT_EQ(Resources::LoadText("inside/escape"), std::nullopt);
}

TEST_F(ResourcesTest, MissingFileIsLoggedAndNotCached) {
  EXPECT_EQ(Resources::LoadText("nope/none"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nope/none")) << log.Dump();
  EXPECT_EQ(Resources::LoadBytes("nope/none"), std::nullopt);
  // Each of the two failed loads logs once, so a remembered failure that stayed silent would show
  // as a missing entry.
  EXPECT_EQ(log.Count("nope/none"), 2);
  Write("nope/none.txt", "arrived");
  EXPECT_EQ(Resources::LoadText("nope/none"), "arrived");
  EXPECT_EQ(Resources::ReadFileText(base / "no-such-file"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no-such-file"));
}

}  // namespace
