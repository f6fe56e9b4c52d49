/*
 * Sends whatever enters the trigger to the receiver, by two routes. Other objects are moved at
 * once in the enter callback. For the player the callbacks only keep an overlap flag, and the
 * update tests each frame whether the body has passed the portal's plane. The timer holds back the
 * player's route alone.
 */
#include "portals/portal_teleporter.h"

#include "core/player_lookup.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace {
// Where a dropped object lands from the receiver, and the push it gets there.
const Vector3 kDropOffset{0, 0, 2};
const Vector3 kDropPush{0, 0, 30};
}  // namespace

void PortalTeleporter::Describe(Fields& f) {
  f.Field("player", player);
  f.Field("reciever", reciever);
  f.Field("limited_time", limited_time);
  f.Field("timer", timer);
  f.Field("playerIsOverlapping", playerIsOverlapping);
}

void PortalTeleporter::OnStart() {
  if (player) return;
  Transform* found = PlayerLookup::AmongAncestorsChildren(*transform);
  if (!found) {
    SceneObject* tagged = SceneObject::FindWithTag("Player");
    found = tagged ? &tagged->transform : nullptr;
  }
  player = found;
}

void PortalTeleporter::OnTriggerEnter(Collider& other) {
  if (other.gameObject->CompareTag("Player")) {
    playerIsOverlapping = true;
  } else {
    ObjectTeleport(*other.gameObject);
  }
}

void PortalTeleporter::OnTriggerExit(Collider& other) {
  if (other.gameObject->CompareTag("Player")) playerIsOverlapping = false;
}

void PortalTeleporter::OnUpdate() {
  if (timer > 0) {
    timer -= Time::DeltaTime();
    return;
  }
  if (!playerIsOverlapping) return;
  Transform* body = player.Get();
  const Transform* target = reciever.Get();
  if (!body || !target) return;
  Vector3 v = body->Position() - transform->Position();
  // A negative dot product means the body is behind the plane: with up at (0, 0, -1) and the
  // player 0.5 further along z, it is -0.5 and the crossing goes ahead.
  if (Vector3::Dot(transform->Up(), v) >= 0) return;
  // Portals facing opposite ways (180 degrees apart) carry the player straight on.
  const float r = 180 - Quaternion::Angle(transform->Rotation(), target->Rotation());
  // Body and offset turn by the same r, so the player keeps its place relative to its heading.
  // Portals 90 degrees apart give r = 90.
  body->Rotate(Vector3::Up(), r, Space::Self);
  v = Quaternion::Euler(0, r, 0) * v;
  body->SetPosition(target->Position() + v);
  // Cleared here without waiting for the exit callback; only a new entry sets it again.
  playerIsOverlapping = false;
  timer = limited_time;
}

void PortalTeleporter::ObjectTeleport(SceneObject& object) {
  const Transform* target = reciever.Get();
  if (!target) {
    Log::Warning(DebugName() + ": no receiver to send " + object.Name() + " to");
    return;
  }
  object.transform.SetPosition(target->Position() + kDropOffset);
  if (RigidBody* rb = object.GetComponent<RigidBody>()) rb->AddForce(kDropPush, ForceMode::Force);
}
