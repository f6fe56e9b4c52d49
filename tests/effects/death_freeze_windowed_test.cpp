// In a real window the death freeze shows the same picture frame after frame, then lets go.
#include "support/windowed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "effects/death_feedback.h"
#include "platform/render/render_service.h"
#include "player/player_collision.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Saves the current picture as a PNG in the world's temporary folder and returns the file's bytes,
// so that two pictures can be compared as strings. A failed screenshot is recorded but does not
// stop the test, and a file that cannot be read gives an empty string.
std::string Shot(TestWorld& w, const std::string& name) {
  const auto png = w.tempDir() / (name + ".png");
  EXPECT_TRUE(RenderService::Current()->Screenshot(png)) << name;
  std::ifstream in(png, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DeathFreezeWindowedTest, TheHeldPictureStaysTheSameUntilTheHoldEnds) {
  // Without a display no window can be opened, so the test skips before it makes a render service.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  IgnoreDriverLeaks();
  TestWorld w;
  RenderConfig config;
  config.width = 320;
  config.height = 180;
  config.vsync = false;
  config.frameCap = 0;
  std::string error;
  auto service = MakeRenderService(config, error);
  ASSERT_NE(service, nullptr) << error;
  // The engine takes ownership here and the local pointer is null afterwards. This comes before
  // the scene is loaded.
  w.engine().AddService(std::move(service));
  ScriptedInput& input = InstallScriptedInput(w.engine());
  ASSERT_TRUE(w.Load("Practice1"));
  input.PressKey("j");
  w.StepSeconds(1.5f);
  DeathFeedback* feedback = FindObjectOfType<DeathFeedback>();
  ASSERT_NE(feedback, nullptr);

  FindObjectOfType<PlayerCollision>()->PlayerDeath();
  w.Step();
  ASSERT_TRUE(feedback->Holding());
  const std::string first = Shot(w, "first");
  w.Step(2);
  // The hold is asserted before each of the first two shots, so both fall inside it: one frame and
  // three frames after the death.
  ASSERT_TRUE(feedback->Holding());
  EXPECT_EQ(Shot(w, "held"), first) << "the cube's explosion and the world go on, unseen";
  // This makes eleven frames since the death, beyond the seven that feedback_test.cpp allows a
  // hold to last.
  w.Step(8);
  ASSERT_FALSE(feedback->Holding());
  EXPECT_NE(Shot(w, "after"), first) << "the picture moves again";
}
}  // namespace
