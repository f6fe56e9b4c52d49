/*
 * Copies the template unrotated and gives the copy's body, if it has one, a single push; the
 * length of `direction` scales its strength.
 */
#include "skills/m_shooting.h"

#include "platform/physics/rigid_body.h"

void M_Shooting::Describe(Fields& f) {
  f.Field("Bullet", Bullet);
  f.Field("ShootingForce", ShootingForce);
}

void M_Shooting::Shoot(Vector3 position, Vector3 direction) {
  if (!Bullet) return;
  SceneObject* copy = Instantiate(Bullet.Get(), position, Quaternion::Identity());
  if (RigidBody* rb = copy->GetComponent<RigidBody>()) rb->AddForce(direction * ShootingForce, ForceMode::Force);
}
