#include "core/end_line.h"

#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "core/render_helpers.h"
#include "platform/physics/collider.h"

RUNCUBE_REGISTER_COMPONENT(EndLine);

namespace {
// The first ancestor's direct child named "Player", else the scene object named "Player".
Transform* FindPlayerByAncestry(const Transform& from) {
  for (Transform* a = from.Parent(); a; a = a->Parent()) {
    for (Transform* c : a->Children()) {
      if (c->Owner()->Name() == "Player") return c;
    }
  }
  SceneObject* p = SceneObject::Find("Player");
  return p ? &p->transform : nullptr;
}
}  // namespace

void EndLine::Describe(Fields& f) {
  f.Field("player", player);
  f.Field("child", child);
  f.Field("CrossLineEffect", CrossLineEffect);
  f.Routine("ProximityCheck", &EndLine::ProximityCheck);
}

void EndLine::OnStart() {
  player = FindPlayerByAncestry(*transform);
  if (child) child->SetActive(false);
  StartRoutine(ProximityCheck());
}

Routine EndLine::ProximityCheck() {
  while (true) {
    if (!player) {
      Log::Warning("EndLine: no player to measure the distance to");
      co_return;
    }
    if (transform->Position().z < player->Position().z + 2000) {
      if (child) child->SetActive(true);
      co_return;
    }
    co_await Wait::Seconds(1);
  }
}

void EndLine::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (GameManagrer* gm = FindObjectOfType<GameManagrer>()) gm->GameWon();
  if (CrossLineEffect) {
    SceneObject* effect = Instantiate(CrossLineEffect.Get(), other.transform->Position(), Quaternion::Identity());
    RenderHelpers::PlayParticles(effect);
  }
  if (CameraFollow* camera = FindObjectOfType<CameraFollow>()) camera->Cease(Vector3(0, 0, 0.1f));
}
