// Smaller rules gameplay relies on: copies under a parent, method bindings, writable forward,
// the log file and routine failures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "probe_components.h"
#include "support/test_world.h"

namespace {
// Checks engine rules through small scenes: where copies land under a parent, what a method
// binding passes on, how transform writes spread, and where a routine's exception is reported.
// Each test builds its own TestWorld, and steps it where the result depends on frames passing.
TEST(CoreDetails, CopyUnderAParentKeepsTheLocalPose) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* tmpl = s.CreateObject("Page");
  tmpl->transform.SetLocalPose({1, 2, 3}, Quaternion::Euler(0, 30, 0), {2, 2, 2});
  SceneObject* parent = s.CreateObject("Canvas");
  parent->transform.SetPosition({100, 0, 0});
  SceneObject* copy = Instantiate(tmpl, &parent->transform);
  EXPECT_EQ(copy->Name(), "Page(Clone)");
  EXPECT_EQ(copy->transform.Parent(), &parent->transform);
  EXPECT_EQ(copy->transform.LocalPosition(), (Vector3{1, 2, 3}));
  // The parent stands at x 100, so the kept local x of 1 becomes 101 in the world.
  EXPECT_EQ(copy->transform.Position(), (Vector3{101, 2, 3}));
  EXPECT_EQ(copy->transform.LocalScale(), (Vector3{2, 2, 2}));
  // With a world pose and a parent, the world pose is what was asked for.
  SceneObject* placed = Instantiate(tmpl, Vector3{5, 0, 0}, Quaternion::Identity(), &parent->transform);
  EXPECT_EQ(placed->transform.Position(), (Vector3{5, 0, 0}));
  // Here the local position is worked back from the world one: 5 - 100 = -95.
  EXPECT_EQ(placed->transform.LocalPosition(), (Vector3{-95, 0, 0}));
}

TEST(CoreDetails, BindingsPassAFixedValueOrTheEventValue) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* o = s.CreateObject("Target");
  auto* p = o->AddComponent<Probe>();
  // With the last field false the stored 7 is passed, and the 99 given to Invoke is ignored.
  MethodBinding fixed{Ref<Object>(p), "SetValue", Value{7}, false};
  EXPECT_TRUE(fixed.Invoke(Value{99}));
  EXPECT_EQ(p->value, 7);
  // The target is the scene object this time, yet the call still reaches SetValue on its Probe.
  // The 3.9 loses its fraction and arrives as 3.
  MethodBinding live{Ref<Object>(o), "SetValue", Value{}, true};
  EXPECT_TRUE(live.Invoke(Value{3.9f}));
  EXPECT_EQ(p->value, 3) << "a float event value converts to the method's int";
  MethodBinding missing{Ref<Object>(p), "NoSuchMethod", Value{}, false};
  EXPECT_FALSE(missing.Invoke());
  Destroy(o);
  // The step lets the destruction take effect; after it the binding must refuse the call and warn,
  // not reach for the gone component.
  w.Step();
  EXPECT_FALSE(fixed.Invoke());
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "no longer exists"));
}

TEST(CoreDetails, WritableForwardTurnsTheObject) {
  TestWorld w;
  SceneObject* o = w.NewScene().CreateObject("Arrow");
  o->transform.SetForward({1, 0, 0});
  EXPECT_EQ(o->transform.Forward(), (Vector3{1, 0, 0}));
  EXPECT_EQ(o->transform.Up(), (Vector3{0, 1, 0}));
  EXPECT_NEAR(o->transform.EulerAngles().y, 90.0f, 1e-3f);
  o->transform.SetEulerAngles({90, 0, 0});
  EXPECT_EQ(o->transform.Forward(), (Vector3{0, -1, 0})) << "Euler x 90 looks straight down";
}

TEST(CoreDetails, TransformWritesAdvanceTheChangeStampOfTheWholeSubtree) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* parent = s.CreateObject("Parent");
  SceneObject* child = s.CreateObject("Child", &parent->transform);
  // Stamps are only compared with an earlier one, so the test relies on growth and not on a
  // particular value.
  std::uint64_t before = child->transform.WorldChangeStamp();
  child->transform.Position();  // reading does not change it
  EXPECT_EQ(child->transform.WorldChangeStamp(), before);
  parent->transform.SetPosition({0, 1, 0});
  // Only the parent was written, yet the child's stamp grows, since its world pose moved too.
  EXPECT_GT(child->transform.WorldChangeStamp(), before);
  EXPECT_EQ(child->transform.Position(), (Vector3{0, 1, 0}));
}

TEST(CoreDetails, LogGoesToAFileAndRoutineFailuresAreLoggedWithTheComponent) {
  struct Failing : Component {
    Routine Fail() {
      // Waiting a frame first makes the throw happen while the world is stepping, not inside the
      // StartRoutine call.
      co_await Wait::NextFrame();
      throw std::runtime_error("routine broke");
    }
  };
  TestWorld w;
  auto file = w.tempDir() / "game.log";
  // The file is set before the routine fails, so that the error line is written to it as well as
  // to the captured log.
  ASSERT_TRUE(Log::SetFile(file.string()));
  auto* f = w.NewScene().CreateObject("Thing")->AddComponent<Failing>();
  f->StartRoutine(f->Fail());
  w.Step(2);
  Log::SetFile("");
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "routine broke"));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[error]"), std::string::npos);
  // The object's name in the line tells which component's routine failed.
  EXPECT_NE(text.str().find("Thing ("), std::string::npos) << text.str();
}
}  // namespace
