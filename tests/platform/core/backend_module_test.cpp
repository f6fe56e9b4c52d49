// Backend modules: a module that is missing, or lacks what is asked of it, gives nullptr and one
// clear error, and the caller carries on.
#include <gtest/gtest.h>

#include "platform/core/backend_module.h"
#include "support/test_world.h"

namespace {
TEST(BackendModuleTest, AMissingModuleIsReportedOnceAndGivesNothing) {
  TestWorld w;
  EXPECT_EQ(BackendModule::PathOf("nosuch"), "");
  EXPECT_EQ(BackendModule::Symbol("nosuch", "runcube_nosuch_make"), nullptr);
  EXPECT_EQ(BackendModule::Symbol("nosuch", "runcube_nosuch_make"), nullptr);
  EXPECT_FALSE(BackendModule::IsLoaded("nosuch"));
  EXPECT_EQ(w.log().Count("Backend module 'nosuch' not found"), 1) << w.log().Dump();
}

TEST(BackendModuleTest, ABuiltModuleLoadsFromTheBackendsFolderAndNamesAMissingEntry) {
  TestWorld w;
  const std::string path = BackendModule::PathOf("audio");
  ASSERT_NE(path, "");
  EXPECT_NE(path.find("/backends/runcube-audio.so"), std::string::npos) << path;
  EXPECT_NE(BackendModule::Symbol("audio", "runcube_audio_device"), nullptr) << w.log().Dump();
  EXPECT_TRUE(BackendModule::IsLoaded("audio"));
  EXPECT_EQ(BackendModule::Symbol("audio", "runcube_audio_nothing"), nullptr);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Backend module 'audio' has no runcube_audio_nothing"));
}
}  // namespace
