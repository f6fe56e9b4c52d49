/*
 * Counts down a supply of shots that is refilled each time the component is enabled. The release,
 * the keys and the gesture all go through ShotRule, which fires and, once the supply is spent,
 * disables the component. OnDisable then returns Skills to "normal", which frees the player to
 * take another buff. Bullets start from this object, while the recoil goes to the object tagged
 * "Player".
 */
#include "skills/shooting.h"

#include "audio/audio_manager.h"
#include "core/device_manager.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/physics/rigid_body.h"
#include "skills/skills.h"

void Shooting::Describe(Fields& f) {
  ReleaseSkillTouch::Describe(f);
  f.Field("Bullet", Bullet);
  f.Field("BackwardEffectForce", BackwardEffectForce);
  f.Field("forward_offset", forward_offset);
  f.Field("BulletCount", BulletCount);
  f.Field("BulletEffect", BulletEffect);
  f.Field("player", player);
  f.Field("normalMaterial", normalMaterial);
  f.Field("skillReleasingKey", skillReleasingKey);
  f.Field("bulletCount", bulletCount);
  f.Field("audio_manager", audio_manager);
  f.Method("Shoot", &Shooting::Shoot);
  f.Method("Effect", &Shooting::Effect);
}

void Shooting::OnEnable() {
  audio_manager = Hub::Audio();
  bulletCount = BulletCount;
  SceneObject* tagged = SceneObject::FindWithTag("Player");
  player = tagged ? &tagged->transform : nullptr;
  if (!player) Log::Error("Shooting Script: No player found!");
  if (Skills* skills = GetComponent<Skills>()) normalMaterial = skills->NormalMaterial;
  skillReleasingKey = PrefKeys::SkillReleasing.Get("");
  if (RigidBody* rb = player ? player->Owner()->GetComponent<RigidBody>() : nullptr) {
    BackwardEffectForce *= rb->Mass();
  }
  // On a phone the gesture that released the skill fires the first shot in the next frame.
  GameManagrer* gm = GameManagrer::singleton;
  const DeviceManager* device = gm ? gm->GetComponent<DeviceManager>() : nullptr;
  if (device && device->IsPhone) return;
  ShotRule();
}

void Shooting::OnUpdate() {
  if (Input::GetKeyDown("j") || PadSouthPressed() || TouchReleaseSkill()) ShotRule();
}

// With BulletCount 3, the counter goes 3, 2, 1, 0 and the third shot also ends the skill. With a
// count of 0 the skill ends without firing.
void Shooting::ShotRule() {
  if (bulletCount > 0) {
    --bulletCount;
    Shoot();
    if (bulletCount > 0) return;
  }
  if (Shooting* first = GetComponent<Shooting>()) first->SetEnabled(false);
}

void Shooting::Shoot() {
  if (audio_manager) audio_manager->PlayFireBulletEffect();
  // The offset runs along world z, not the body's facing, so a turned body still fires along the
  // course.
  if (Bullet) Instantiate(Bullet.Get(), transform->Position() + Vector3(0, 0, 1) * forward_offset, Quaternion::Identity());
  Effect();
}

void Shooting::Effect() {
  if (BulletEffect) Instantiate(BulletEffect.Get(), transform->Position(), Quaternion::Identity());
  RigidBody* rb = player ? player->Owner()->GetComponent<RigidBody>() : nullptr;
  // The push points along negative z, against the bullet's flight. As an impulse it changes speed
  // by force divided by mass.
  if (rb) rb->AddForce(Vector3(0, 0, -BackwardEffectForce), ForceMode::Impulse);
}

void Shooting::OnDisable() {
  Skills* skills = GetComponent<Skills>();
  if (!skills) return;
  // Cleared first, since SetState turns away any change while it is true.
  skills->ReleasingSkill = false;
  skills->SetState("normal");
}
