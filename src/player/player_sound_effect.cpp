#include "player/player_sound_effect.h"

#include "audio/audio_manager.h"
#include "core/hub.h"
#include "skills/skills.h"

void PlayerSoundEffect::RequestSound() {
  // Without a skill holder there is no start-up effect to ask for.
  const Skills* skills = GetComponent<Skills>();
  if (!skills || !skills->PlayPlayerInitEffect) return;
  if (AudioManager* audio = Hub::Audio()) audio->PlayPlayerInitiateEffect();
}

void PlayerSoundEffect::OnStart() { RequestSound(); }

void PlayerSoundEffect::OnUpdate() {
  RequestSound();
  SetEnabled(false);
}
