/*
 * Stamps a suspending routine's promise with its wait kind, frame, physics step and wake time,
 * which Scene::ResumeRoutines later compares with the current values.
 */
#include "platform/core/routine.h"

#include "platform/core/engine.h"

void Wait::Awaiter::await_suspend(Routine::Handle h) const noexcept {
  Routine::promise_type& p = h.promise();
  p.wait = kind;
  Engine* e = Engine::Current();
  p.suspendFrame = e ? e->frameCount : 0;
  p.suspendStep = (e && e->ActiveScene()) ? e->ActiveScene()->PhysicsStepCount() : 0;
  const double now = !e ? 0.0 : kind == WaitKind::RealSeconds ? e->realTime : e->gameTime;
  p.wakeTime = now + static_cast<double>(seconds);
}
