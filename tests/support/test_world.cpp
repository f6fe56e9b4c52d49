/*
 * Builds a headless engine around a temporary folder of its own, then drives it one frame at a
 * time on the caller's thread. The seed and frame time are fixed, and preferences go to the
 * temporary folder, which is deleted with the world.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>

#include "support/test_types.h"

namespace {
// The random number tells processes apart, the counter worlds within one process.
std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("runcube-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TestWorld::TestWorld(std::filesystem::path dataRoot, float frameTime) : frameTime_(frameTime) {
  Log::SetStderr(false);
  RegisterTypesForTests();
  tempDir_ = MakeTempDir();
  prefsFile_ = tempDir_ / "prefs.json";
  EngineConfig config;
  config.dataRoot = dataRoot.empty() ? std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data" : dataRoot;
  config.prefsFile = prefsFile_;
  config.headless = true;
  config.seed = 12345;
  engine_ = std::make_unique<Engine>(config);
}

TestWorld::~TestWorld() {
  // The engine goes first, while the folder holding its preference file still exists.
  engine_.reset();
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(tempDir_, ec);
}

Scene& TestWorld::NewScene(std::string name) { return engine_->NewEmptyScene(std::move(name)); }

bool TestWorld::Load(std::string_view name) {
  bool ok = engine_->LoadSceneNow(name);
  // EXPECT doesn't end the test, so callers that need the scene must check the result.
  EXPECT_TRUE(ok) << "could not load scene " << name << "\n" << log_.Dump();
  return ok;
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame(frameTime_);
}

void TestWorld::StepSeconds(float seconds) {
  // Rounds to the nearest frame: at 1/60 s, 0.02 s is 1.2 frames and runs 1, while 0.005 s runs
  // none.
  int frames = static_cast<int>(seconds / frameTime_ + 0.5f);
  Step(frames);
}

void TestWorld::StepWithDt(float dt, int frames) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame(dt);
}

std::filesystem::path TestWorld::WriteFile(const std::string& relative, const std::string& content) {
  auto path = tempDir_ / relative;
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of this statement, so the content is written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}
