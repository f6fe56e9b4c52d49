/*
 * Tests the player's distance each physics step until the swing has been started, then leaves the
 * rest to the clip's events. OnStart has to run first, since it supplies the player, the animation
 * and the punch sound that the later calls use.
 */
#include "obstacles/side_hammer.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "core/player_lookup.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_shake/camera_shaker.h"

void SideHammer::Describe(Fields& f) {
  f.Field("distance", distance);
  f.Field("Player", Player);
  f.Field("anim", anim);
  f.Field("hasplayed", hasplayed);
  f.Field("music", music);
  f.Field("hammerpunch", hammerpunch);
  f.Method("ShakeCamera", &SideHammer::ShakeCamera);
  f.Method("PlayPunchSound", &SideHammer::PlayPunchSound);
  f.Method("StopAnim", &SideHammer::StopAnim);
}

void SideHammer::OnStart() {
  Player = PlayerLookup::ByAncestry(*transform);
  anim = GetComponent<Animation>();
  if (!anim) Log::Warning("SideHammer: no Animation on " + gameObject->Path());
  AudioSource* source = gameObject->AddComponent<AudioSource>();
  source->playOnAwake = false;
  music = source;
  hammerpunch = AudioClip::Load("SoundEffect/HammerPunch");
}

void SideHammer::OnPhysicsStep() {
  if (hasplayed) return;
  if (!Player) {
    if (!warnedNoPlayer_) Log::Warning("SideHammer: no player found for " + gameObject->Path());
    warnedNoPlayer_ = true;
    return;
  }
  // The distance is absolute, so a player already past the hammer triggers it too: with distance
  // 20 and a hammer at z 100, anywhere from z 80 to 120 counts.
  if (std::fabs(Player->Position().z - transform->Position().z) <= distance) {
    if (anim) anim->Play();
    // Set even when there is no Animation, so such a hammer also stops testing after the first
    // approach.
    hasplayed = true;
  }
}

void SideHammer::ShakeCamera() {
  for (CameraShaker* shaker : FindObjectsOfType<CameraShaker>()) shaker->ShakeOnce(3, 6, 0.1f, 0.3f);
  PlayPunchSound();
}

void SideHammer::PlayPunchSound() {
  if (AudioManager::singleton) AudioManager::singleton->PlayEffect(hammerpunch);
}

void SideHammer::StopAnim() {
  if (anim) anim->SetEnabled(false);
}
