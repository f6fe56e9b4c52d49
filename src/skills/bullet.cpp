/*
 * Moves a bullet by setting its velocity in every physics step, and ends it by timeout or by
 * contact. The timeout in OnPhysicsStep destroys the object without a burst, while a contact with
 * one of three tags calls Explode first. Explode itself does not remove the bullet; OnContact does
 * that afterwards.
 */
#include "skills/bullet.h"

#include "audio/audio_manager.h"
#include "core/hub.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "skills/explosion_push.h"

void Bullet::Describe(Fields& f) {
  f.Field("ExplodeEffect", ExplodeEffect);
  f.Field("ExplodeRadius", ExplodeRadius);
  f.Field("ExplodePower", ExplodePower);
  f.Field("ExplodeUpwardForce", ExplodeUpwardForce);
  f.Field("Velocity", Velocity);
  f.Field("bulletRB", bulletRB);
  f.Field("countDown", countDown);
  f.Method("Explode", &Bullet::Explode);
}

void Bullet::OnEnable() {
  bulletRB = GetComponent<RigidBody>();
  if (bulletRB) bulletRB->SetVelocity(Vector3(0, 0, 1) * Velocity);
  // Lifts the bullet by 0.01 each time it is enabled, on top of the position it was placed at.
  transform->SetPosition(transform->Position() + Vector3(0, 0.01f, 0));
  Log::Info("Bullet: Onload!");
}

void Bullet::OnPhysicsStep() {
  // Straight and level at constant speed, whatever the physics did.
  if (bulletRB) bulletRB->SetVelocity(Vector3(0, 0, 1) * Velocity);
  countDown -= Time::DeltaTime();
  if (countDown <= 0) Destroy(gameObject);
}

void Bullet::OnContact(const Contact& contact) {
  // Several contacts can begin in one step; a bullet bursts once.
  if (gameObject->IsBeingDestroyed()) return;
  // Other contacts leave the bullet flying, and the next physics step restores its course and
  // speed.
  if (contact.tag != "Obstacle" && contact.tag != "Bullet" && contact.tag != "BulletExplodeEnabledObj") return;
  Log::Info("Bullet: Explode!");
  Explode();
  Destroy(gameObject);
}

void Bullet::Explode() {
  const Vector3 centre = transform->Position();
  // The effect is made at the bullet's position but not as its child, so it can play on for its 5
  // seconds after the bullet is gone.
  SceneObject* effect = ExplodeEffect ? Instantiate(ExplodeEffect.Get(), centre, Quaternion::Identity()) : nullptr;
  if (AudioManager* audio = Hub::Audio()) audio->PlayExplodeEffect();
  ExplosionPush::PushAround(centre, ExplodeRadius, ExplodePower, ExplodeUpwardForce);
  if (effect) Destroy(effect, 5);
}
