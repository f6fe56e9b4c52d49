#pragma once
// A cannon of the space courses: while the level runs and the player is within its band of
// distances along z, it counts down and fires a projectile template from its muzzle (child
// "Pointer/CannonTube/Out"), every PeriodTime seconds or at random periods.
#include <memory>
#include <string>

#include "platform/core/core.h"

class Animation;
class AudioClip;
class AudioManager;
class AudioSource;
class GameManagrer;

class SpaceCannon : public Component {
 public:
  float PeriodTime = 3;  // the fixed period, or the upper bound of a random one
  float LowestPeriodTime = 1;
  bool IsRegularTimePeriod = true;
  float MinimumDistance = 10;  // fires only while MinimumDistance < |dz| < MaximumDistance
  float MaximumDistance = 2000;
  std::string CannonBallType = "CannonBall-1";  // template under "Prefabs/Space/"
  bool IsEffectEnabled = true;
  bool IsSoundEnabled = true;
  Ref<SceneObject> ExplodeEffect;  // muzzle effect
  float FireForce = 200000;
  Ref<GameManagrer> gameManager;
  Ref<Transform> OutTransform;
  Ref<Transform> TubeTransform;
  Ref<Transform> playerTransform;
  Ref<SceneObject> CannonBall;
  Ref<AudioSource> audio_effect;
  std::shared_ptr<AudioClip> explode;
  Ref<Animation> FireAnim;
  Ref<AudioManager> audiomanager;
  float timer = 0;  // time left until the next shot
  bool IsPlayed = false;

  // The next period: PeriodTime, or a draw in [LowestPeriodTime, PeriodTime) in steps of 0.01 s.
  void SetTimer();
  // Fires one projectile along the tube, with sound, recoil clip and muzzle effect.
  void CannonFire();
  // Plays the firing sound (chosen by the period on first use) through the audio manager.
  void PlaySound();
  // Nothing: the recoil plays from CannonFire.
  void PlayFiredAnim() {}

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  // The tube and muzzle, or the cannon itself where the children are missing.
  Transform& Tube() const;
  Transform& Muzzle() const;
  bool warnedNoPlayer_ = false;
};
