/*
 * Turns keyboard axes into a velocity for the body, rotated by the yaw that the body's own
 * LookAtCursor keeps. OnStart gathers the references, and OnUpdate returns early unless both that
 * look and the RigidBody are there. A shot takes its direction from the separate look on the
 * camera holder, so pitch affects shots but not walking.
 */
#include "camera/multiplayer_movement.h"

#include <cmath>

#include "camera/look_at_cursor.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "skills/m_shooting.h"

void MultiplayerMovement::Describe(Fields& f) {
  f.Field("Force", Force);
  f.Field("JumpForce", JumpForce);
  f.Field("CameraScript", CameraScript);
  f.Field("PlayerLookAtCursor", PlayerLookAtCursor);
  f.Field("rb", rb);
  f.Field("angle", angle);
}

void MultiplayerMovement::OnStart() {
  rb = GetComponent<RigidBody>();
  PlayerLookAtCursor = GetComponent<LookAtCursor>();
  // The holder is a sibling, so the search goes through the parent; a body at the scene root finds
  // none.
  const Transform* parent = transform->Parent();
  const Transform* holder = parent ? parent->Find("CameraHolder") : nullptr;
  CameraScript = holder ? holder->Owner()->GetComponent<LookAtCursor>() : nullptr;
  if (!rb || !PlayerLookAtCursor) Log::Warning(DebugName() + ": needs a RigidBody and a LookAtCursor on the body");
  if (!CameraScript) Log::Warning(DebugName() + ": no LookAtCursor on a sibling CameraHolder; J fires straight ahead");
}

Vector3 MultiplayerMovement::AimDirection(const LookAtCursor& look) {
  return Quaternion::Euler(look.Ang.x, look.Ang.y, 0) * Vector3::Forward();
}

void MultiplayerMovement::OnUpdate() {
  const LookAtCursor* look = PlayerLookAtCursor.Get();
  RigidBody* body = rb.Get();
  if (!look || !body) return;
  angle = look->Ang.y;
  // Degrees to radians for sin and cos: a yaw of 90 gives about 1.571.
  const float a = angle / 180 * Mathf::PI;
  const float v = Input::GetAxis("Vertical");
  const float h = Input::GetAxis("Horizontal");
  float jump = 0;
  if (Input::GetKeyDown("space")) jump = Input::GetAxis("Jump") * JumpForce;

  if (Input::GetKeyDown("j")) {
    const LookAtCursor* camera = CameraScript.Get();
    const Vector3 direction = camera ? AimDirection(*camera) : transform->Forward();
    Log::Info("Shooting towards " + direction.ToString());
    if (M_Shooting* gun = GetComponent<M_Shooting>()) {
      gun->Shoot(transform->Position(), direction);
    } else {
      Log::Warning(DebugName() + ": no M_Shooting on the body to fire with");
    }
  }

  // The velocity itself is set, so the walk scales with the frame time and a hop lasts a frame.
  const float s = std::sin(a), c = std::cos(a);
  // At yaw 0 (s = 0, c = 1) v moves along z and h along x; at yaw 90 v moves along x and h along
  // -z.
  body->SetVelocity(Vector3(v * Force * s + h * Force * c, jump, v * Force * c - h * Force * s) * Time::DeltaTime());
}
