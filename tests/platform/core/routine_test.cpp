// Timed routines: waits in game time, real time, frames and physics steps; stopping and
// restarting; ending with their component.
#include <gtest/gtest.h>

#include <memory>

#include "probe_components.h"
#include "support/test_world.h"

namespace {
// Component whose routines log their progress, mostly with a frame or step number, so a test can
// tell when each part ran and not just that it ran.
class Ticker : public Component {
 public:
  std::vector<std::string> log;
  int restarts = 0;
  float wait = 0;

  void Describe(Fields& f) override {
    // Routines listed here can be started and stopped by name. The others have to be called, and
    // the result passed to StartRoutine.
    f.Routine("Loop", &Ticker::Loop);
    f.Routine("SelfStop", &Ticker::SelfStop);
    f.Routine("Again", &Ticker::Again);
    f.Method("StopEverything", &Ticker::StopEverything);
  }
  Routine Wait(float seconds) {
    log.push_back("before");
    // A name before `::` is looked up without regard to functions, so this is not the member
    // function Wait.
    co_await Wait::Seconds(seconds);
    log.push_back("after@" + std::to_string(Time::FrameCount()));
  }
  Routine RealWait(float seconds) {
    co_await Wait::RealSeconds(seconds);
    log.push_back("real@" + std::to_string(Time::FrameCount()));
  }
  // Touches nothing of the component, so only an assertion sees it outlive its owner.
  Routine Counting(std::shared_ptr<int> ticks) {
    // Counts before it waits, so starting it already adds one. The pointer is taken by value and
    // lives in the routine's frame, which lets its use count show when that frame is freed.
    for (;;) {
      ++*ticks;
      co_await Wait::NextFrame();
    }
  }
  Routine Loop() {
    for (;;) {
      log.push_back("loop@" + std::to_string(Time::FrameCount()));
      co_await Wait::NextFrame();
    }
  }
  Routine SelfStop() {
    log.push_back("self-start");
    co_await Wait::NextFrame();
    // Stopping can't cut the running body short; it takes effect at the next co_await, so the last
    // log line must not appear.
    StopRoutine("SelfStop");
    log.push_back("still runs to its next wait");
    co_await Wait::NextFrame();
    log.push_back("never");
  }
  // Starts a fresh copy of itself at its end, as several game routines do.
  Routine Again() {
    log.push_back("again@" + std::to_string(Time::FrameCount()));
    co_await Wait::Seconds(0);
    // The first run and three restarts give four log lines; the fourth pass raises `restarts` to 4
    // and ends the chain.
    if (++restarts < 4) StartRoutine("Again");
  }
  Routine Steps() {
    for (int i = 0; i < 3; ++i) {
      co_await Wait::NextPhysicsStep();
      log.push_back("step@" + std::to_string(ActiveScene()->PhysicsStepCount()));
    }
  }
  void StopEverything() { StopAllRoutines(); }
  int Count(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // whose true counts as 1.
    for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

struct RoutineTest : ::testing::Test {
  TestWorld w;
  Ticker* t = nullptr;
  void SetUp() override {
    Scene& s = w.NewScene();
    t = s.CreateObject("Ticker")->AddComponent<Ticker>();
    // One frame runs first, so the tests begin with a component that has already been through its
    // first frame.
    w.Step();
  }
};

TEST_F(RoutineTest, ZeroSecondWaitResumesOnTheNextFrame) {
  std::int64_t frame = Time::FrameCount();
  t->StartRoutine(t->Wait(0));
  EXPECT_EQ(t->log, (std::vector<std::string>{"before"})) << "runs at once up to its first wait";
  w.Step();
  EXPECT_EQ(t->log.back(), "after@" + std::to_string(frame + 1));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndStopAtZero) {
  t->StartRoutine(t->Wait(0.5f));
  // At 60 frames a second, 29 frames make 0.483 s. The frozen 100 add nothing, then one frame at
  // scale 2 adds 0.033 s and passes 0.5.
  w.Step(29);
  EXPECT_EQ(t->Count("after"), 0);
  Time::SetTimeScale(0);
  w.Step(100);
  EXPECT_EQ(t->Count("after"), 0) << "time scale 0 freezes game-time waits";
  Time::SetTimeScale(2);
  w.Step(1);
  EXPECT_EQ(t->Count("after"), 1);
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
  for (float scale : {1.0f, 0.0f, 1.6f, 0.5f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    Time::SetTimeScale(scale);
    t->log.clear();
    t->StartRoutine(t->RealWait(0.5f));
    w.Step(29);
    EXPECT_TRUE(t->log.empty());
    // 29 frames are 0.483 s and 31 are 0.517 s. Skipping a check at exactly 30 keeps rounding out
    // of it.
    w.Step(2);
    EXPECT_EQ(t->log.size(), 1u);
  }
  Time::SetTimeScale(1);
  t->log.clear();
  const std::int64_t frame = Time::FrameCount();
  t->StartRoutine(t->RealWait(0));
  w.Step();
  EXPECT_EQ(t->log, (std::vector<std::string>{"real@" + std::to_string(frame + 1)})) << "0 s: the next frame";
}

// The routine neither runs again nor keeps its frame once its component or object is gone.
TEST(RoutineLifetimeTest, RoutinesEndWithTheirComponentOrObject) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
    TestWorld w;
    SceneObject* o = w.NewScene().CreateObject("Ticker");
    Ticker* t = o->AddComponent<Ticker>();
    auto ticks = std::make_shared<int>(0);
    t->StartRoutine(t->Counting(ticks));
    w.Step(2);
    // One pass at the start and one in each of the two frames.
    EXPECT_EQ(*ticks, 3);
    if (wholeObject) Destroy(o);
    else Destroy(t);
    w.Step(4);
    EXPECT_EQ(*ticks, 4) << "one more pass in the frame the destruction takes effect, then none";
    EXPECT_EQ(ticks.use_count(), 1) << "the routine's frame is freed";
  }
}

TEST_F(RoutineTest, RoutinesKeepRunningWhileDisabledAndDieWithDeactivationOrDestruction) {
  t->StartRoutine("Loop");
  w.Step(2);
  // One line at once on starting, then one per frame.
  EXPECT_EQ(t->Count("loop"), 3);
  t->SetEnabled(false);
  w.Step(2);
  EXPECT_EQ(t->Count("loop"), 5) << "a disabled component's routines go on";
  t->SetEnabled(true);
  t->gameObject->SetActive(false);
  w.Step(2);
  EXPECT_EQ(t->Count("loop"), 5) << "deactivation stops them";
  t->gameObject->SetActive(true);
  t->StartRoutine("Loop");
  w.Step(1);
  // One line at the start and one in the frame, on top of 5. Had reactivation revived the stopped
  // routine, there would be 8.
  EXPECT_EQ(t->Count("loop"), 7);
  Destroy(t->gameObject);
  w.Step(3);  // the routine must not touch the destroyed component (the sanitizers check)
}

TEST_F(RoutineTest, StopByNameByInstanceAndAll) {
  RoutineHandle a = t->StartRoutine(t->Loop());
  t->StartRoutine("Loop");
  w.Step();
  // Two separate copies of Loop run, one started by instance and one by name, with two lines each.
  EXPECT_EQ(t->Count("loop"), 4);
  t->StopRoutine(a);
  w.Step();
  EXPECT_EQ(t->Count("loop"), 5);
  t->StopRoutine("Loop");
  w.Step();
  EXPECT_EQ(t->Count("loop"), 5);

  t->StartRoutine("Loop");
  t->Invoke("StopEverything", 0.05f);
  w.Step(5);
  // The count was 5. The new start adds one and five unstopped frames would add five more, making
  // 11, so 10 or fewer means the stop came in time.
  EXPECT_LE(t->Count("loop"), 10);
  int after = t->Count("loop");
  w.Step(3);
  EXPECT_EQ(t->Count("loop"), after) << "a stop-all from a scheduled call";
}

TEST_F(RoutineTest, ARoutineStoppingItselfByNameEndsAtItsNextWait) {
  t->StartRoutine("SelfStop");
  w.Step(3);
  EXPECT_EQ(t->log, (std::vector<std::string>{"self-start", "still runs to its next wait"}));
}

TEST_F(RoutineTest, ARoutineRestartingItselfByNameAtItsEndRunsOncePerFrame) {
  std::int64_t f = Time::FrameCount();
  t->StartRoutine("Again");
  w.Step(5);
  // A zero wait resumes in the next frame, and the restarted copy logs in that same frame but
  // waits for the one after. A copy resumed too early would repeat a frame number.
  EXPECT_EQ(t->log, (std::vector<std::string>{"again@" + std::to_string(f), "again@" + std::to_string(f + 1),
                                              "again@" + std::to_string(f + 2), "again@" + std::to_string(f + 3)}));
}

TEST_F(RoutineTest, PhysicsStepWaitsResumeAfterEachStep) {
  w.engine().fixedDeltaTime = 0.01f;  // about two steps a frame at 60 frames a second
  t->StartRoutine(t->Steps());
  std::int64_t s0 = ActiveScene()->PhysicsStepCount();
  w.Step(2);
  // Three steps fall within two frames, so at least one frame holds several; consecutive numbers
  // show the routine resumes after each step, not once a frame.
  EXPECT_EQ(t->log, (std::vector<std::string>{"step@" + std::to_string(s0 + 1), "step@" + std::to_string(s0 + 2),
                                              "step@" + std::to_string(s0 + 3)}));
}

TEST_F(RoutineTest, UnknownRoutineNameAndInactiveObjectAreRefusedWithAnError) {
  EXPECT_FALSE(t->StartRoutine("Nope"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Nope"));
  t->gameObject->SetActive(false);
  // "Loop" is a published name, so the refusal can only come from the inactive object.
  EXPECT_FALSE(t->StartRoutine("Loop"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "inactive"));
}

TEST(TimeTest, PhysicsStepsFollowTheAccumulatorAndTheCap) {
  TestWorld w;
  Scene& s = w.NewScene();
  auto* p = s.CreateObject("P")->AddComponent<Probe>();
  (void)p;
  Journal::Clear();
  w.Step(60);  // one second at 0.02 s steps: 50 steps
  EXPECT_EQ(Journal::Count("P.OnPhysicsStep"), 50);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-6);
  Time::SetTimeScale(0.5f);
  Journal::Clear();
  w.Step(60);
  // At half scale, 60 frames are 0.5 s of game time, which is 25 steps of 0.02 s.
  EXPECT_EQ(Journal::Count("P.OnPhysicsStep"), 25);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.0f);
  Time::SetTimeScale(1);
  Journal::Clear();
  w.StepWithDt(1.0f);  // a stall: capped, not 50 steps
  EXPECT_EQ(Journal::Count("P.OnPhysicsStep"), 8);
  Time::SetFixedDeltaTime(0.014f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.014f);
  Time::SetTimeScale(-1);
  // A negative scale is not taken over; the value stays at the 1 set above.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}
}  // namespace
