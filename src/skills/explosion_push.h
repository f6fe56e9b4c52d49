#pragma once
// The burst of a landing jump or a bullet: every body near a point is pushed away from it, except
// the player's own.
#include "platform/math/vector3.h"

namespace ExplosionPush {
// Gives each collider's own rigid body within `radius` of `centre` (not the one tagged "Player")
// the physics engine's explosion push, as a change of velocity.
void PushAround(const Vector3& centre, float radius, float power, float upwardForce);
}  // namespace ExplosionPush
