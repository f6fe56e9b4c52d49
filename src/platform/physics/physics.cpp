/*
 * Forwards static calls to the active scene's physics world, which is looked up again on each
 * call, so no pointer outlives a scene change. Without an active scene, queries find nothing,
 * gravity reads as the default and setting it has no effect.
 */
#include "platform/physics/physics.h"

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace {
PhysicsWorld* World() {
  Scene* s = ActiveScene();
  return s ? &s->System<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, bool queryTriggers) {
  PhysicsWorld* w = World();
  if (!w) {
    // Clears a reused hit, so no earlier result survives a miss.
    hit = RaycastHit{};
    return false;
  }
  return w->Raycast(origin, direction, hit, maxDistance, queryTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, bool queryTriggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, queryTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 centre, float radius, bool queryTriggers) {
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(centre, radius, queryTriggers) : std::vector<Collider*>{};
}

Vector3 Physics::Gravity() {
  PhysicsWorld* w = World();
  return w ? w->Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
  if (PhysicsWorld* w = World()) w->SetGravity(g);
}
