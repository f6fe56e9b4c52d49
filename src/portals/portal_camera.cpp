/*
 * Poses this camera in every late update: the player camera's offset from the other portal is
 * applied again at this portal, and the view direction is turned about the vertical axis. If the
 * player's camera or either portal is absent, the pose stays as it was.
 */
#include "portals/portal_camera.h"

void PortalCamera::Describe(Fields& f) {
  f.Field("playerCamera", playerCamera);
  f.Field("portal", portal);
  f.Field("otherPortal", otherPortal);
}

void PortalCamera::OnStart() {
  if (playerCamera) return;
  // The break leaves only the inner loop; the test on playerCamera ends the climb.
  for (Transform* a = transform->Parent(); a && !playerCamera; a = a->Parent()) {
    for (Transform* c : a->Children()) {
      if (c->Owner()->Name() == "CameraHolder") {
        playerCamera = c;
        break;
      }
    }
  }
  if (!playerCamera) {
    SceneObject* holder = SceneObject::Find("CameraHolder");
    playerCamera = holder ? &holder->transform : nullptr;
  }
  if (!playerCamera) Log::Warning(DebugName() + ": no player camera (CameraHolder) to follow");
}

void PortalCamera::OnLateUpdate() {
  const Transform* player = playerCamera.Get();
  const Transform* own = portal.Get();
  const Transform* other = otherPortal.Get();
  if (!player || !own || !other) return;
  // With the other portal at z 100, the player at 90 and this portal at 300, the camera stands at
  // 290.
  const Vector3 offset = player->Position() - other->Position();
  transform->SetPosition(own->Position() + offset);
  const float angle = Quaternion::Angle(own->Rotation(), other->Rotation());
  const Vector3 direction = Quaternion::AngleAxis(angle, Vector3::Up()) * player->Forward();
  transform->SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
}
