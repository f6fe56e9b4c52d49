/*
 * OnContact remembers the latest wall touched and which side it is on. OnUpdate then works from
 * that wall's bounds until the cube has left it, and emits dust while the cube moves fast enough.
 */
#include "effects/wall_dust.h"

#include <cmath>

#include "effects/motion_setting.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"

void WallDust::Describe(Fields& f) {
  f.Field("dust", dust);
  f.Field("reach", reach);
  f.Field("minSpeed", minSpeed);
  f.Field("perFrame", perFrame);
}

void WallDust::OnStart() { body_ = GetComponent<RigidBody>(); }

void WallDust::OnContact(const Contact& contact) {
  // A wall faces sideways at the cube; the floor and the cube's own pieces are not walls.
  if (!contact.collider || std::abs(contact.normal.x) < 0.7f || contact.tag == "Ground") return;
  if (contact.gameObject && contact.gameObject->transform.IsChildOf(transform)) return;
  wall_ = contact.collider;
  side_ = contact.normal.x > 0 ? 1.0f : -1.0f;
}

void WallDust::OnUpdate() {
  // Cleared first, so each early return below reports no scraping.
  scraping_ = false;
  Collider* wall = wall_.Get();
  if (!wall || !body_ || !dust || MotionSetting::Reduced()) return;
  const Bounds b = wall->GetBounds();
  const Vector3 lo = b.Center() - b.Extents(), hi = b.Center() + b.Extents();
  const Vector3 p = transform->Position();
  const float half = 0.5f * transform->LossyScale().x;
  const float face = side_ > 0 ? hi.x : lo.x;
  // Multiplying by side_ makes the distance positive away from either face. For a face at x = 2 on
  // the left and a cube 1 wide at x = 2.55, the gap is 0.55 - 0.5 = 0.05, within the default
  // reach.
  const float gap = (p.x - face) * side_ - half;
  if (gap > reach || p.z < lo.z - half || p.z > hi.z + half || p.y < lo.y - half || p.y > hi.y + half) {
    wall_ = {};  // moved off the wall: a new touch starts the next scrape
    return;
  }
  const Vector3 v = body_->Velocity();
  // Only motion along the face counts; sideways speed does not. The wall is kept, so dust resumes
  // when the cube speeds up.
  if (std::sqrt(v.y * v.y + v.z * v.z) < minSpeed) return;
  scraping_ = true;
  dust->transform->SetPosition(Vector3(face, p.y - 0.3f * half, p.z));
  dust->Emit(perFrame);
}
