#include "camera/camera_pivot.h"

#include "core/player_lookup.h"
#include "platform/paths/bezier_path.h"

void CameraPivot::Describe(Fields& f) {
  f.Field("reversed", reversed);
  f.Field("path", path);
  f.Enum("endOfPathInstruction", endOfPathInstruction, {"Loop", "Reverse", "Stop"});
  f.Field("StartPosition", StartPosition);
  f.Field("EndPosition", EndPosition);
  f.Field("Player", Player);
  f.Field("isCurvedGround", isCurvedGround);
  f.Field("length", length);
}

void CameraPivot::OnStart() {
  if (Transform* p = PlayerLookup::ByTag()) Player = p;
  if (!path) return;
  isCurvedGround = true;
  // The length of the scene's first path, which on a course is the path field's own.
  if (BezierPath* first = FindObjectOfType<BezierPath>()) length = first->Length();
}

void CameraPivot::OnUpdate() {
  Transform* player = Player.Get();
  if (player) transform->SetPosition(player->Position());
  if (isCurvedGround && path && player) {
    // As far from the path's end as the player is from its start.
    const float d = path->GetClosestDistanceAlongPath(player->Position());
    transform->SetRotation(path->GetRotationAtDistance(length - d, endOfPathInstruction));
    Vector3 e = transform->EulerAngles();
    e.z += 90;
    transform->SetEulerAngles(e);
  }
  if (!reversed) {
    Vector3 e = transform->EulerAngles();
    e.y += 180;
    transform->SetEulerAngles(e);
  }
}
