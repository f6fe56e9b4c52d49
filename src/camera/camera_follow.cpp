/*
 * Each update first works out the offset and then places the rig at the player plus that offset.
 * The widening, overhead and death blocks run in that order and write the same offset, so the last
 * active one decides it. They also share t and step, which the setters prepare, so starting one
 * transition restarts the progress of any other. Once Cease has been called, the player's position
 * is no longer used.
 */
#include "camera/camera_follow.h"

#include "core/player_lookup.h"

namespace {
// The limit is on the squared length, so vectors less than 0.00001 apart count as equal.
bool SameVector(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-10f; }

// Pose of the overhead view: just above the player, looking straight down.
const Vector3 kTopOffset{0, -1, 0};
Quaternion TopRotation() { return Quaternion::Euler(90, 0, 0); }
}  // namespace

void CameraFollow::Describe(Fields& f) {
  f.Field("Player", Player);
  f.Field("offset", offset);
  f.Field("widerOffset", widerOffset);
  f.Field("PlayerDeadOffset", PlayerDeadOffset);
  f.Field("cameraWidened", cameraWidened);
  f.Field("cameraOnTop", cameraOnTop);
  f.Field("step", step);
  f.Field("t", t);
  f.Field("stop", stop);
  f.Field("_stopDistance", _stopDistance);
  f.Field("originalRotation", originalRotation);
  f.Field("originalOffset", originalOffset);
  f.Field("playerDead", playerDead);
  f.Method("SetCameraWiden", &CameraFollow::SetCameraWiden);
  f.Method("SetCameraOnTop", &CameraFollow::SetCameraOnTop);
  f.Method("PlayerDead", &CameraFollow::PlayerDead);
}

void CameraFollow::OnStart() {
  originalRotation = transform->Rotation();
  // The end point of both returns and the starting point of all transitions; later changes to
  // offset do not alter it.
  originalOffset = offset;

  // The player of this rig's own course: the nearest ancestor with a direct child "Player".
  if (transform->Parent()) {
    Player = PlayerLookup::AmongAncestorsChildren(*transform);
  } else {
    SceneObject* p = SceneObject::Find("Player");
    Player = p ? &p->transform : nullptr;
  }
}

void CameraFollow::OnUpdate() {
  // Widening.
  if (cameraWidened == 1) {
    // t goes on growing past 1 while the camera stays wide, so holding widerOffset depends on Lerp
    // stopping at its end value.
    t += step;
    offset = Vector3::Lerp(originalOffset, widerOffset, t);
  } else if (cameraWidened == 2) {
    if (!SameVector(offset, originalOffset)) {
      t += step;
      offset = Vector3::Lerp(widerOffset, originalOffset, t);
    } else {
      // Reached on the update after the offset has arrived; from then on this block leaves the
      // offset alone.
      cameraWidened = 0;
    }
  }

  // Overhead view.
  if (cameraOnTop == 1) {
    t += step;
    offset = Vector3::Lerp(originalOffset, kTopOffset, t);
    transform->SetRotation(Quaternion::Lerp(originalRotation, TopRotation(), t));
  } else if (cameraOnTop == 2) {
    if (!SameVector(offset, originalOffset)) {
      // Twice the step, so swinging back takes half as long as going up.
      t += 2 * step;
      offset = Vector3::Lerp(kTopOffset, originalOffset, t);
      transform->SetRotation(Quaternion::Lerp(TopRotation(), originalRotation, t));
    } else {
      cameraOnTop = 0;
    }
  }

  // Death offset.
  if (playerDead) {
    // playerDead is not reset in this class, so from here on this offset overrides the other two.
    t += step;
    offset = Vector3::Lerp(originalOffset, PlayerDeadOffset, t);
  }

  // Position.
  if (stop) {
    // Here t counts seconds, so the drift fades out over one second: a stop distance of 0.4 moves
    // the rig 0.4 on the first update and 0.2 at t = 0.5.
    transform->SetPosition(transform->Position() + Vector3::Lerp(_stopDistance, Vector3::Zero(), t));
    t += Time::DeltaTime();
  } else if (Transform* player = Player.Get()) {
    transform->SetPosition(player->Position() + offset);
  }
}

void CameraFollow::SetCameraWiden(bool value) {
  if (value) {
    t = 0;
    // The step is fixed from the current frame's duration: at 60 frames per second it is 1/120, so
    // widening takes 120 frames, or 2 s. The return reuses it.
    step = Time::DeltaTime() * 0.5f;
    cameraWidened = 1;
  } else if (cameraWidened != 0) {
    t = 0;
    cameraWidened = 2;
  }
}

void CameraFollow::SetCameraOnTop(bool value) {
  if (value) {
    step = Time::DeltaTime();
    t = 0;
    cameraOnTop = 1;
  } else if (cameraOnTop != 0) {
    // Reached only from the overhead or returning state; a call with false in the normal state
    // changes nothing.
    t = 0;
    cameraOnTop = 2;
  }
}

void CameraFollow::PlayerDead() {
  t = 0;
  step = Time::DeltaTime() / 1.5f;
  playerDead = true;
}

void CameraFollow::Cease(Vector3 stopDistance) {
  t = 0;
  _stopDistance = stopDistance;
  stop = true;
}
