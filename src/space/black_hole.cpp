/*
 * Pulls, shrinks and kills whatever a sphere query finds around the object, once per physics step
 * and not before the game manager fetched in OnStart reports a started game.
 */
#include "space/black_hole.h"

#include "core/game_managrer.h"
#include "core/hub.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "player/player_collision.h"

void BlackHole::Describe(Fields& f) {
  f.Field("AttractionRadius", AttractionRadius);
  f.Field("RescaleRadius", RescaleRadius);
  f.Field("DestroyRadius", DestroyRadius);
  f.Field("ForceFactor", ForceFactor);
  f.Field("gameManager", gameManager);
  f.Field("TimeScale", TimeScale);
}

void BlackHole::OnStart() { gameManager = Hub::OnGameManager<GameManagrer>(); }

void BlackHole::OnPhysicsStep() {
  if (!gameManager || !gameManager->IsGameStarted) return;
  if (Time::TimeScale() != TimeScale && TimeScale != 0) Time::SetTimeScale(TimeScale);

  const Vector3 centre = transform->Position();
  for (Collider* c : Physics::OverlapSphere(centre, AttractionRadius)) {
    SceneObject* body = c->gameObject;
    RigidBody* rb = body->GetComponent<RigidBody>();
    if (!rb || body->CompareTag("NonFreezingObstacle")) continue;
    const Vector3 offset = centre - body->transform.Position();
    const float d = offset.Magnitude();
    // Multiplying by the body's mass cancels it in force ÷ mass, so a body of 1 and one of 1000
    // gain speed alike.
    rb->AddForce(offset.Normalized() * ForceFactor * rb->Mass(), ForceMode::Force);
    if (d < DestroyRadius) {
      if (body->CompareTag("Player")) {
        if (PlayerCollision* pc = body->GetComponent<PlayerCollision>()) pc->PlayerDeath();
      } else {
        Destroy(body);
      }
    } else if (d < RescaleRadius) {
      // With RescaleRadius 5, a body 2 away gets scale 0.4; the value is written outright, not
      // multiplied in, so repeated steps do not compound.
      const float s = d / RescaleRadius;
      body->transform.SetLocalScale(Vector3(s, s, s));
    }
  }
}
