#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_dir.h"

namespace {

TEST(PrefsTest, ActsOnTheBoundStoreOnly) {
  Log::SetStderr(false);
  TempDir dir;
  PrefsStore store;
  store.Open(dir.path / "prefs.json");
  Prefs::Bind(&store);
  Prefs::SetInt("i", 4);
  Prefs::SetFloat("f", 2.5f);
  Prefs::SetString("s", "hi");
  Prefs::SetString("gone", "x");
  Prefs::DeleteKey("gone");
  EXPECT_EQ(store.GetInt("i"), 4);
  EXPECT_EQ(Prefs::GetFloat("f"), 2.5f);
  EXPECT_EQ(Prefs::GetString("s"), "hi");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_TRUE(Prefs::Save());
  EXPECT_FALSE(store.Dirty());
  Prefs::DeleteAll();
  EXPECT_FALSE(store.HasKey("i"));
  EXPECT_TRUE(Prefs::Flush());

  // Unbound: defaults come back, writes are dropped with one warning, the old store is untouched.
  Prefs::Bind(nullptr);
  LogCapture log;
  EXPECT_EQ(Prefs::GetInt("i", 9), 9);
  EXPECT_EQ(Prefs::GetString("s", "def"), "def");
  EXPECT_FALSE(Prefs::HasKey("i"));
  Prefs::SetInt("i", 1);
  Prefs::SetFloat("f", 1);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::Save());
  EXPECT_EQ(log.Count("no store bound"), 1) << log.Dump();
  EXPECT_FALSE(store.HasKey("i"));

  // Binding again re-arms the warning for the next time it is lost.
  Prefs::Bind(&store);
  Prefs::Bind(nullptr);
  Prefs::SetInt("i", 1);
  EXPECT_EQ(log.Count("no store bound"), 2);
  Log::SetStderr(true);
}

}  // namespace
