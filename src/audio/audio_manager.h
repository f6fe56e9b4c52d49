#pragma once
// Plays the scene's background music (chosen by the level's chapter) and the named sound effects,
// and keeps the three volume settings applied and stored.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/core.h"

class LevelManager;

class AudioManager : public Component {
 public:
  bool ShowDebugInfo = false;
  // The live manager of the scene (the newest one when a scene has two).
  static AudioManager* singleton;
  // Shared effect source: every named effect plays on it, one at a time.
  Ref<AudioSource> music;
  Ref<AudioSource> BGMplayer;
  static constexpr int LenMuteArray = 3;
  // Clips PlayEffect refuses while their slot's timer runs; a ring of LenMuteArray slots.
  std::vector<std::shared_ptr<AudioClip>> TempMutedClip = std::vector<std::shared_ptr<AudioClip>>(LenMuteArray);
  std::vector<float> MuteTimer = std::vector<float>(LenMuteArray, 0.0f);
  int MuteListIndex = 0;
  std::shared_ptr<AudioClip> playercollapse, playerpunch, explode, spin, jump, jumpdown, structurecollapse, win,
      firebullet, UIclick, changelanguage, start, initiate, acelerate;
  std::shared_ptr<AudioClip> BGM;
  Ref<LevelManager> levelmanager;
  int chapter = -1;
  float generalVolume = 0, backgroundVolume = 0, effectVolume = 0;
  // Settings page holding the volume sliders.
  Ref<SceneObject> VolumePage;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

  // Clamps, applies and stores the three volumes.
  void ConfigVolume(float general, float background, float effect);
  // Loops this scene's music on BGMplayer, or logs that there is none.
  void PlayBGM();
  // Plays a clip on the shared effect source, cutting off the one playing.
  void PlayAudio(const std::shared_ptr<AudioClip>& clip);
  // Plays jumpdown on the shared effect source.
  void PlayJumpDownEffect();
  // Plays structurecollapse on the shared effect source.
  void PlayStructureCollapseEffect();
  // Plays start on the shared effect source.
  void PlayPlayerStartEffect();
  // Plays initiate on the shared effect source.
  void PlayPlayerInitiateEffect();
  // Plays UIclick on the shared effect source.
  void PlayClickUI();
  // Plays jump on the shared effect source.
  void PlayJumpEffect();
  // Plays spin on the shared effect source.
  void PlaySpinEffect();
  // Plays changelanguage on the shared effect source.
  void PlayChangeLanguage();
  // Plays win on the shared effect source.
  void PlayWinEffect();
  // Plays firebullet on the shared effect source.
  void PlayFireBulletEffect();
  // Plays explode on the shared effect source.
  void PlayExplodeEffect();
  // Plays playercollapse on the shared effect source.
  void PlayPlayerCollapseEffect();
  // Plays playerpunch on the shared effect source.
  void PlayPlayerPunchEffect();
  // PlayEffect(acelerate).
  void PlayAcelerateEffect();
  // Plays the clip on a source of its own (overlapping other sounds) unless it is muted.
  void PlayEffect(const std::shared_ptr<AudioClip>& clip);
  // Keeps PlayEffect from playing the clip for MutedTime seconds (0: no change).
  void MuteClip(const std::shared_ptr<AudioClip>& clip, float MutedTime);

 private:
  // Puts a clip on the shared source and plays it from the start.
  void PlayShared(const std::shared_ptr<AudioClip>& clip);
};
