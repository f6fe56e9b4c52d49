/*
 * Creation loads both clips and fills two level slots with callbacks; from then on a slot's call
 * leads through the matching play method to Play. The sources are made lazily there, and
 * destruction empties the slots again.
 */
#include "audio/sound_cues.h"

#include "audio/audio_manager.h"
#include "core/data.h"
#include "core/level_slots.h"
#include "core/pref_keys.h"

namespace {
// General x effect, as the audio manager applies them; before a manager has started (or
// without one), as stored, with the first-run defaults.
float EffectVolume() {
  if (const AudioManager* m = AudioManager::singleton) return m->generalVolume * m->effectVolume;
  const float general = PrefKeys::GeneralVolume.Get(Data::Music::defaultGeneralVolume / 10.0f);
  const float effect = PrefKeys::EffectVolume.Get(Data::Music::defaultEffectVolume / 10.0f);
  // Clamped because stored values are read directly here, without passing through ConfigVolume.
  return Mathf::Clamp(general, 0.0f, 1.0f) * Mathf::Clamp(effect, 0.0f, 1.0f);
}
}  // namespace

void SoundCues::Describe(Fields& f) {
  f.Field("pickUpSource", pickUpSource);
  f.Field("newRecordSource", newRecordSource);
  f.Method("PlayPickUp", &SoundCues::PlayPickUp);
  f.Method("PlayNewRecord", &SoundCues::PlayNewRecord);
}

void SoundCues::OnCreate() {
  pickUp = AudioClip::Load("SoundEffect/PickUp");
  newRecord = AudioClip::Load("SoundEffect/NewRecord");
  LevelSlots::PickUpTaken.Fill(*this, [this] { PlayPickUp(); });
  LevelSlots::RecordBeaten.Fill(*this, [this] { PlayNewRecord(); });
}

void SoundCues::OnDestroy() {
  // The callbacks capture this, so they must not stay in the slots after the component is gone.
  LevelSlots::PickUpTaken.Clear(*this);
  LevelSlots::RecordBeaten.Clear(*this);
}

void SoundCues::PlayPickUp() { Play(pickUpSource, pickUp); }
void SoundCues::PlayNewRecord() { Play(newRecordSource, newRecord); }

void SoundCues::Play(Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip) {
  if (!clip) {
    Log::Warning("SoundCues: the cue has no clip");
    return;
  }
  if (!source) {
    AudioSource* made = gameObject->AddComponent<AudioSource>();
    made->playOnAwake = false;
    // source is a reference to the cue's own field, so later plays find it set and reuse it.
    source = made;
  }
  source->clip = clip;
  // Read again on every play, so a changed setting applies from the next cue on.
  source->SetVolume(EffectVolume());
  source->Play();
}
