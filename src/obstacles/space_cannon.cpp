/*
 * Runs a countdown in the physics step and fires when it reaches zero, then sets the next period.
 * OnStart gathers the manager, player, template and child transforms and sets the first period.
 * The countdown moves only while the game has started and the player is inside the distance band;
 * otherwise it keeps its value and resumes from there. Parts that were not found are skipped or
 * replaced by the cannon's own transform, so a shot may lack its ball, sound, clip or effect.
 */
#include "obstacles/space_cannon.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/player_lookup.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"

void SpaceCannon::Describe(Fields& f) {
  f.Field("PeriodTime", PeriodTime);
  f.Field("LowestPeriodTime", LowestPeriodTime);
  f.Field("IsRegularTimePeriod", IsRegularTimePeriod);
  f.Field("MinimumDistance", MinimumDistance);
  f.Field("MaximumDistance", MaximumDistance);
  f.Field("CannonBallType", CannonBallType);
  f.Field("IsEffectEnabled", IsEffectEnabled);
  f.Field("IsSoundEnabled", IsSoundEnabled);
  f.Field("ExplodeEffect", ExplodeEffect);
  f.Field("FireForce", FireForce);
  f.Field("gameManager", gameManager);
  f.Field("OutTransform", OutTransform);
  f.Field("TubeTransform", TubeTransform);
  f.Field("playerTransform", playerTransform);
  f.Field("CannonBall", CannonBall);
  f.Field("audio_effect", audio_effect);
  f.Field("explode", explode);
  f.Field("FireAnim", FireAnim);
  f.Field("audiomanager", audiomanager);
  f.Field("timer", timer);
  f.Field("IsPlayed", IsPlayed);
  f.Method("SetTimer", &SpaceCannon::SetTimer);
  f.Method("CannonFire", &SpaceCannon::CannonFire);
  f.Method("PlaySound", &SpaceCannon::PlaySound);
  f.Method("PlayFiredAnim", &SpaceCannon::PlayFiredAnim);
}

void SpaceCannon::OnStart() {
  // Only logged: the cannon goes on, and SetTimer falls back to PeriodTime for such bounds.
  if (PeriodTime < LowestPeriodTime) Log::Error("The time setting is wrong for the cannon!");
  audiomanager = Hub::OnGameManager<AudioManager>();
  gameManager = Hub::OnGameManager<GameManagrer>();
  // The scene's store logs a type that names no template; the cannon then has nothing to fire.
  CannonBall = gameObject->GetScene()->LoadTemplate("Prefabs/Space/" + CannonBallType);
  SetTimer();
  // A player already set is kept; the tag lookup only fills a gap.
  if (!playerTransform) playerTransform = PlayerLookup::ByTag();
  TubeTransform = transform->Find("Pointer/CannonTube");
  OutTransform = transform->Find("Pointer/CannonTube/Out");
  if (!TubeTransform || !OutTransform) Log::Warning("SpaceCannon: no Pointer/CannonTube/Out under " + gameObject->Path());
  Transform* pointer = transform->Find("Pointer");
  FireAnim = pointer ? pointer->Owner()->GetComponent<Animation>() : nullptr;
}

void SpaceCannon::SetTimer() {
  if (IsRegularTimePeriod) {
    timer = PeriodTime;
    return;
  }
  // Works in whole hundredths of a second: bounds of 1 and 3 become 100 and 300, and a draw of 257
  // gives 2.57 s. Anything finer than 0.01 s in the bounds is cut off.
  const int lowest = static_cast<int>(LowestPeriodTime * 100.0f);
  const int highest = static_cast<int>(PeriodTime * 100.0f);
  // Bounds the wrong way round (logged on the first frame) leave nothing to draw from.
  if (lowest > highest) {
    timer = PeriodTime;
    return;
  }
  SystemRandom random;
  timer = static_cast<float>(random.Next(lowest, highest)) / 100.0f;
}

void SpaceCannon::OnPhysicsStep() {
  if (!gameManager || !gameManager->IsGameStarted) return;
  if (!playerTransform) {
    if (!warnedNoPlayer_) Log::Warning("SpaceCannon: no player found for " + gameObject->Path());
    warnedNoPlayer_ = true;
    return;
  }
  const float d = std::fabs(playerTransform->Position().z - Tube().Position().z);
  // Both limits are excluded, and a player who is too near holds fire just like one who is too
  // far.
  if (!(MinimumDistance < d && d < MaximumDistance)) return;
  timer -= Time::DeltaTime();
  // SetTimer assigns a fresh period, so any overshoot is dropped: 0.01 s left minus a 0.02 s step
  // gives -0.01, which is not carried into the next period.
  if (timer <= 0) {
    CannonFire();
    SetTimer();
  }
}

Transform& SpaceCannon::Tube() const { return TubeTransform ? *TubeTransform : *transform; }
Transform& SpaceCannon::Muzzle() const { return OutTransform ? *OutTransform : *transform; }

void SpaceCannon::CannonFire() {
  Log::Info("fire!");
  const Vector3 muzzle = Muzzle().Position();
  // The aim comes from the positions of the tube and muzzle, not from their rotation; the muzzle's
  // rotation only orients the ball.
  const Vector3 dir = (muzzle - Tube().Position()).Normalized();
  if (CannonBall) {
    SceneObject* ball = Instantiate(CannonBall.Get(), muzzle, Muzzle().Rotation());
    if (RigidBody* rb = ball ? ball->GetComponent<RigidBody>() : nullptr) rb->AddForce(dir * FireForce, ForceMode::Force);
  }
  if (IsSoundEnabled) PlaySound();
  // A clip still running is not restarted, so shots closer together than its length share one
  // recoil.
  if (FireAnim && !FireAnim->IsPlaying()) FireAnim->Play();
  if (IsEffectEnabled && ExplodeEffect) {
    Destroy(Instantiate(ExplodeEffect.Get(), muzzle + dir * 7, Quaternion::Identity()), 5);
  }
}

void SpaceCannon::PlaySound() {
  // IsPlayed marks the clip as chosen, not as sounding. A later change of PeriodTime therefore
  // keeps the first choice; a period of exactly 1 takes the second clip.
  if (!IsPlayed) {
    explode = AudioClip::Load(PeriodTime > 1 ? "SoundEffect/PlayerCollapse" : "SoundEffect/CannonFire2");
    IsPlayed = true;
  }
  if (audiomanager) audiomanager->PlayEffect(explode);
}
