#include "player/player_sound_effect.h"

#include "audio/audio_manager.h"
#include "core/game_managrer.h"
#include "core/optional_components.h"

void PlayerSoundEffect::RequestSound() {
  // Without a skill holder there is no start-up effect to ask for.
  if (!OptionalComponents::ReadBool(OptionalComponents::On(gameObject, "Skills"), "PlayPlayerInitEffect", false)) return;
  SceneObject* hub = GameManagrer::singleton ? GameManagrer::singleton->gameObject : SceneObject::Find("GameManager");
  AudioManager* audio = hub ? hub->GetComponent<AudioManager>() : nullptr;
  if (audio) audio->PlayPlayerInitiateEffect();
}

void PlayerSoundEffect::OnStart() { RequestSound(); }

void PlayerSoundEffect::OnUpdate() {
  RequestSound();
  SetEnabled(false);
}
