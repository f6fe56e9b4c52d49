/*
 * Runs a projectile that bursts by chance near the player or on striking a kinematic body. Each
 * physics step counts the arming timer down and draws against the player's distance, while
 * contacts count only once the timer is below zero. Both ways lead to Explode, which swaps the
 * child objects, stops the body, schedules the removal and optionally applies the blast.
 */
#include "obstacles/exploding_cube_cannon_ball.h"

#include "core/player_lookup.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "player/player_collision.h"

void ExplodingCubeCannonBall::Describe(Fields& f) {
  f.Field("Explodes", Explodes);
  f.Field("CannonBall", CannonBall);
  f.Field("timer", timer);
  f.Field("clearTime", clearTime);
  f.Field("ExplodeDistance", ExplodeDistance);
  f.Field("playerTransform", playerTransform);
  f.Field("IsEnableExplosionForce", IsEnableExplosionForce);
  f.Field("ExplosionRadius", ExplosionRadius);
  f.Field("ExplosionForce", ExplosionForce);
  f.Field("ExplodeEffect", ExplodeEffect);
  f.Method("Explode", &ExplodingCubeCannonBall::Explode);
  f.Method("DisableCannonBall", &ExplodingCubeCannonBall::DisableCannonBall);
}

void ExplodingCubeCannonBall::OnStart() {
  random_.emplace();
  if (!playerTransform) playerTransform = PlayerLookup::ByTag();
  // Both children are found by name and replace whatever the fields held, whereas a
  // playerTransform already set is kept.
  Transform* explodes = transform->Find("Explodes");
  Transform* ball = transform->Find("CannonBall");
  Explodes = explodes ? explodes->Owner() : nullptr;
  CannonBall = ball ? ball->Owner() : nullptr;
}

void ExplodingCubeCannonBall::OnPhysicsStep() {
  // Counting stops at the first value below zero, which is the armed state OnContact tests for;
  // exactly 0 is still unarmed.
  if (timer >= 0) timer -= Time::DeltaTime();
  if (!playerTransform) return;
  // The distance is compared with a fresh random share of ExplodeDistance: at 20 and d = 5 the
  // draw must exceed 0.25, about three steps in four. At 20 or farther no draw suffices.
  const float d = Vector3::Distance(transform->Position(), playerTransform->Position());
  // Bursts again on every later success until the ball is gone, as the ball was designed.
  if (d < static_cast<float>(random_->NextDouble()) * ExplodeDistance) Explode();
}

void ExplodingCubeCannonBall::OnContact(const Contact& contact) {
  if (timer >= 0 || !contact.gameObject) return;
  RigidBody* other = contact.gameObject->GetComponent<RigidBody>();
  if (other && other->IsKinematic()) Explode();
}

void ExplodingCubeCannonBall::Explode() {
  if (Explodes) Explodes->SetActive(true);
  if (CannonBall) CannonBall->SetActive(false);
  Invoke("DisableCannonBall", clearTime);
  // A kinematic body ignores forces, so the ball stays where it burst and the blast below does not
  // move it.
  if (RigidBody* rb = GetComponent<RigidBody>()) rb->SetKinematic(true);
  if (!IsEnableExplosionForce) return;
  const Vector3 centre = transform->Position();
  for (Collider* c : Physics::OverlapSphere(centre, ExplosionRadius)) {
    SceneObject* hit = c->gameObject;
    if (RigidBody* rb = hit->GetComponent<RigidBody>())
      rb->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, 0, ForceMode::Force);
    // Death needs the tag and the PlayerCollision on the same object as the collider that was hit.
    if (hit->CompareTag("Player")) {
      if (PlayerCollision* pc = hit->GetComponent<PlayerCollision>()) pc->PlayerDeath();
    }
  }
  // Reached only with IsEnableExplosionForce set. The effect is an object of its own, removed
  // after 5 seconds independently of clearTime.
  if (ExplodeEffect) Destroy(Instantiate(ExplodeEffect.Get(), centre, Quaternion::Identity()), 5);
}

void ExplodingCubeCannonBall::DisableCannonBall() { Destroy(gameObject); }
