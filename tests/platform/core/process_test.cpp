// Another copy of the game is never started from a headless run (a test or a replay clicking a
// button that would open one must not multiply itself).
#include <gtest/gtest.h>

#include "platform/core/process.h"
#include "support/test_world.h"

TEST(ProcessTest, AHeadlessRunStartsNoOtherCopy) {
  TestWorld w;
  std::string error;
  EXPECT_FALSE(Process::StartSelf({"--version"}, &error));
  EXPECT_NE(error.find("headless"), std::string::npos) << error;
}
