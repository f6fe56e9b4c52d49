/*
 * On start, schedules DisableCannonBall by name after clearTime seconds; it destroys the whole
 * object, not just this component.
 */
#include "obstacles/normal_cannon_ball.h"

void NormalCannonBall::Describe(Fields& f) {
  f.Field("clearTime", clearTime);
  f.Method("DisableCannonBall", &NormalCannonBall::DisableCannonBall);
}

void NormalCannonBall::OnStart() { Invoke("DisableCannonBall", clearTime); }

void NormalCannonBall::DisableCannonBall() { Destroy(gameObject); }
