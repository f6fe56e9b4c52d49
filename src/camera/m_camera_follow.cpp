/*
 * Looks the target up once at start, then closes part of the gap to it every frame.
 */
#include "camera/m_camera_follow.h"

#include <algorithm>

void M_CameraFollow::Describe(Fields& f) {
  f.Field("Roughness", Roughness);
  f.Field("offset", offset);
  f.Field("Player", Player);
}

void M_CameraFollow::OnStart() {
  SceneObject* p = SceneObject::FindWithTag("Player");
  Player = p ? &p->transform : nullptr;
  if (!Player) Log::Warning(DebugName() + ": no object tagged Player to follow");
  Roughness = std::clamp(Roughness, 0.0f, 1.0f);
}

void M_CameraFollow::OnUpdate() {
  const Transform* player = Player.Get();
  if (!player) return;
  const Vector3 p = transform->Position();
  // With Roughness 0.9 and a target 10 units off, this frame covers 9 and leaves 1.
  transform->SetPosition(p + ((player->Position() - p) + offset) * Roughness);
}
