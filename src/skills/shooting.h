#pragma once
// The skill of the "Buff_Shooting" state: `BulletCount` shots per use. Each shot plays a sound,
// launches a bullet straight ahead along the course, shows the muzzle effect and kicks the body
// back. On a computer the release fires the first shot; J (or a pad's south button, or the
// two-finger gesture) fires the others, and the last one ends the skill.
#include <memory>
#include <string>

#include "skills/release_skill_touch.h"

class AudioManager;
class Material;

class Shooting : public ReleaseSkillTouch {
 public:
  Ref<SceneObject> Bullet;  // template
  // The recoil; multiplied by the player's mass each time the skill starts (and kept).
  float BackwardEffectForce = 100;
  float forward_offset = 1.5f;  // how far ahead of the body a bullet starts
  int BulletCount = 3;
  Ref<SceneObject> BulletEffect;  // muzzle effect (template), may be empty
  Ref<Transform> player;
  std::shared_ptr<Material> normalMaterial;
  std::string skillReleasingKey;
  int bulletCount = 0;  // shots left in this use
  Ref<AudioManager> audio_manager;

  // Fires one shot.
  void Shoot();
  // The muzzle effect and the recoil.
  void Effect();

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  // One shot if any is left; the skill ends when none is.
  void ShotRule();
};
