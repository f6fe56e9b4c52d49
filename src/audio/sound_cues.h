#pragma once
// Plays the cues the audio manager's table has no entry for: a skill pick-up taken and a level
// record beaten. It listens on the level slots and plays each cue on a source of its own (a cue
// cuts off only its own last play), at the effect volume the audio manager applies.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/core.h"

class SoundCues : public Component {
 public:
  std::shared_ptr<AudioClip> pickUp;     // "SoundEffect/PickUp"
  std::shared_ptr<AudioClip> newRecord;  // "SoundEffect/NewRecord"
  // Made on the first play of each cue.
  Ref<AudioSource> pickUpSource;
  Ref<AudioSource> newRecordSource;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;

  void PlayPickUp();
  void PlayNewRecord();

 private:
  void Play(Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip);
};
