/*
 * Enters itself in the scene's physics world while enabled. The world reads the four vectors at
 * every step, so changing them needs no notification.
 */
#include "platform/physics/constant_force.h"

#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

void ConstantForce::Describe(Fields& f) {
  f.Field("force", force);
  f.Field("relativeForce", relativeForce);
  f.Field("torque", torque);
  f.Field("relativeTorque", relativeTorque);
}

void ConstantForce::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<PhysicsWorld>().AddConstantForce(*this);
}

void ConstantForce::OnDisable() {
  if (world_) world_->RemoveConstantForce(*this);
}
