/*
 * Finds the colliders within a sphere and pushes their bodies; VelocityChange ignores mass, so at
 * equal distance heavy and light bodies gain the same speed.
 */
#include "skills/explosion_push.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

void ExplosionPush::PushAround(const Vector3& centre, float radius, float power, float upwardForce) {
  for (Collider* c : Physics::OverlapSphere(centre, radius)) {
    if (c->gameObject->CompareTag("Player")) continue;
    if (RigidBody* rb = c->gameObject->GetComponent<RigidBody>()) {
      rb->AddExplosionForce(power, centre, radius, upwardForce, ForceMode::VelocityChange);
    }
  }
}
