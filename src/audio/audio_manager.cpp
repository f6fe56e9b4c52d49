/*
 * OnStart builds what the rest relies on: it finds the chapter, adds two audio sources, loads the
 * clips, starts the music and applies the stored volumes. Named effects then go through
 * PlayShared, which reuses one source, except acelerate, which goes through PlayEffect and gets a
 * source of its own that a routine later removes. MuteClip fills a small ring of clips and timers,
 * which PlayEffect consults and OnPhysicsStep runs down. Until OnStart has made the sources,
 * PlayShared and PlayBGM only log.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <string>

#include "core/data.h"
#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"

AudioManager* AudioManager::singleton = nullptr;

namespace {
// Background music by chapter; an empty path means the chapter has none.
const char* BgmForChapter(int chapter) {
  // Chapter -1 is also what OnStart passes when it finds no level manager, so such a scene gets
  // the welcome music. A number without a case, such as 0, gives an empty path.
  switch (chapter) {
    case -1: return "BGM/BGM-Welcome";
    case 1: return "BGM/BGM-Normal";
    case 2: return "BGM/BGM-Boss";
    case 3: return "BGM/BGM-Universe-new";
    case 4: return "BGM/BGM-Portal";
    case 5: return "BGM/BGM-Boss";
    default: return "";
  }
}

// A sound plays at its own pace whatever the time scale, so its source goes after its length in
// real time: game time would cut it short on hard levels and never end it while paused.
Routine DestroyWhenPlayed(Ref<AudioSource> source, float seconds) {
  co_await Wait::RealSeconds(seconds);
  Destroy(source.Get());
}

// Clips load anew on every request, so two loads of one resource count as the same clip.
bool SameClip(const std::shared_ptr<AudioClip>& a, const std::shared_ptr<AudioClip>& b) {
  // Null matches nothing, not even null, so an empty mute slot never blocks a sound.
  if (!a || !b) return false;
  // The name is compared only when it is not empty; otherwise muting one unnamed clip would mute
  // every unnamed clip.
  return a == b || (!a->Name().empty() && a->Name() == b->Name());
}
}  // namespace

void AudioManager::Describe(Fields& f) {
  f.Field("ShowDebugInfo", ShowDebugInfo);
  f.Field("music", music);
  f.Field("BGMplayer", BGMplayer);
  f.Field("MuteListIndex", MuteListIndex);
  f.Field("levelmanager", levelmanager);
  f.Field("chapter", chapter);
  f.Field("generalVolume", generalVolume);
  f.Field("backgroundVolume", backgroundVolume);
  f.Field("effectVolume", effectVolume);
  f.Field("VolumePage", VolumePage);
  f.Method("PlayBGM", &AudioManager::PlayBGM);
  f.Method("PlayJumpDownEffect", &AudioManager::PlayJumpDownEffect);
  f.Method("PlayStructureCollapseEffect", &AudioManager::PlayStructureCollapseEffect);
  f.Method("PlayPlayerStartEffect", &AudioManager::PlayPlayerStartEffect);
  f.Method("PlayPlayerInitiateEffect", &AudioManager::PlayPlayerInitiateEffect);
  f.Method("PlayClickUI", &AudioManager::PlayClickUI);
  f.Method("PlayJumpEffect", &AudioManager::PlayJumpEffect);
  f.Method("PlaySpinEffect", &AudioManager::PlaySpinEffect);
  f.Method("PlayChangeLanguage", &AudioManager::PlayChangeLanguage);
  f.Method("PlayWinEffect", &AudioManager::PlayWinEffect);
  f.Method("PlayFireBulletEffect", &AudioManager::PlayFireBulletEffect);
  f.Method("PlayExplodeEffect", &AudioManager::PlayExplodeEffect);
  f.Method("PlayPlayerCollapseEffect", &AudioManager::PlayPlayerCollapseEffect);
  f.Method("PlayPlayerPunchEffect", &AudioManager::PlayPlayerPunchEffect);
  f.Method("PlayAcelerateEffect", &AudioManager::PlayAcelerateEffect);
}

void AudioManager::OnCreate() {
  if (singleton != nullptr) {
    Log::Error("Error assigning singleton - Have you got two components of this type in the scene?");
  }
  // Assigned even after the error, so the newer manager takes over from the older one.
  singleton = this;
}

void AudioManager::OnStart() {
  // 1. Empty mute list.
  std::fill(TempMutedClip.begin(), TempMutedClip.end(), nullptr);
  // Both arrays are reset together, so a mute requested before OnStart does not survive it.
  std::fill(MuteTimer.begin(), MuteTimer.end(), 0.0f);

  // 2. The level's chapter, through the game manager's object; none found means chapter -1.
  chapter = -1;
  levelmanager = nullptr;
  if (GameManagrer* gm = GameManagrer::singleton; gm != nullptr && gm->gameObject != nullptr) {
    if (LevelManager* lm = gm->gameObject->GetComponent<LevelManager>()) {
      levelmanager = lm;
      chapter = lm->LevelChapter;
    }
  }

  // 3. The shared effect source, then the music source; neither plays by itself.
  AudioSource* effects = gameObject->AddComponent<AudioSource>();
  effects->playOnAwake = false;
  music = effects;
  AudioSource* bgm = gameObject->AddComponent<AudioSource>();
  bgm->playOnAwake = false;
  BGMplayer = bgm;

  // 4. Named effects; several share one sound.
  playercollapse = AudioClip::Load("SoundEffect/PlayerCollapse");
  playerpunch = AudioClip::Load("SoundEffect/PlayerPunch");
  explode = AudioClip::Load("SoundEffect/PlayerCollapse");
  spin = AudioClip::Load("SoundEffect/Spin");
  jump = AudioClip::Load("SoundEffect/Jump");
  // SameClip goes by name, so muting jump mutes acelerate as well.
  acelerate = AudioClip::Load("SoundEffect/Jump");
  win = AudioClip::Load("SoundEffect/win");
  firebullet = AudioClip::Load("SoundEffect/FireBullet");
  UIclick = AudioClip::Load("UIEffect/ClickUI");
  changelanguage = AudioClip::Load("UIEffect/ChangeLanguage");
  start = AudioClip::Load("SoundEffect/PlayerStart");
  initiate = AudioClip::Load("SoundEffect/PlayerInitiate");
  jumpdown = AudioClip::Load("SoundEffect/PlayerCollapse");
  structurecollapse = AudioClip::Load("SoundEffect/PlayerPunch");
  const std::string bgmPath = BgmForChapter(chapter);
  // Stays null for a chapter without music, which PlayBGM reports with a log line instead of
  // playing.
  BGM = bgmPath.empty() ? nullptr : AudioClip::Load(bgmPath);

  // 5.
  PlayBGM();

  // 6. First run: the default volumes, on the store's 0..1 scale.
  if (!PrefKeys::GeneralVolume.Has()) {
    // The defaults are divided by 10 to reach the stored scale: a default of 7 is stored as 0.7.
    // Only the general key is tested for all three, which works because they are written together,
    // here and in ConfigVolume.
    PrefKeys::GeneralVolume.Set(Data::Music::defaultGeneralVolume / 10.0f);
    PrefKeys::BackgroundVolume.Set(Data::Music::defaultBackgroundVolume / 10.0f);
    PrefKeys::EffectVolume.Set(Data::Music::defaultEffectVolume / 10.0f);
  }

  // 7.
  ConfigVolume(PrefKeys::GeneralVolume.Get(0), PrefKeys::BackgroundVolume.Get(0),
               PrefKeys::EffectVolume.Get(0));

  // 8.
  if (ShowDebugInfo) {
    for (AudioManager* m : FindObjectsOfType<AudioManager>()) {
      Log::Info("find audio component from: " + m->gameObject->Name());
    }
  }

  // 9. Let the volume page's widgets run their creation once.
  if (SceneObject* page = VolumePage.Get(); page != nullptr && !page->ActiveSelf()) {
    // Only an inactive page gets this treatment; a page already showing would be hidden by the
    // second call.
    page->SetActive(true);
    page->SetActive(false);
  }
}

void AudioManager::OnPhysicsStep() {
  const float dt = Time::DeltaTime();
  for (int i = 0; i < LenMuteArray; ++i) {
    // A slot is freed on the step after its timer runs out, not on the same one. With steps of
    // 0.02 s, a mute of 0.05 s goes to 0.03, 0.01 and -0.01, and the fourth step clears the clip.
    if (MuteTimer[i] > 0) {
      MuteTimer[i] -= dt;
    } else {
      MuteTimer[i] = 0;
      TempMutedClip[i] = nullptr;
    }
  }
}

void AudioManager::OnDestroy() {
  // The check matters when two managers exist: destroying the older one must not clear the pointer
  // to the newer one.
  if (singleton == this) singleton = nullptr;
}

void AudioManager::ConfigVolume(float general, float background, float effect) {
  // Clamping comes first so that the sources and the store receive the same values, each within
  // 0..1.
  generalVolume = Mathf::Clamp(general, 0.0f, 1.0f);
  backgroundVolume = Mathf::Clamp(background, 0.0f, 1.0f);
  effectVolume = Mathf::Clamp(effect, 0.0f, 1.0f);
  // Each source gets a product, so the general volume scales both: general 0.5 with effect 0.8
  // gives 0.4. A missing source is skipped and the settings are still stored. Sounds already
  // started by PlayEffect keep the volume they began with.
  if (AudioSource* m = music.Get()) m->SetVolume(effectVolume * generalVolume);
  if (AudioSource* b = BGMplayer.Get()) b->SetVolume(generalVolume * backgroundVolume);
  PrefKeys::GeneralVolume.Set(generalVolume);
  PrefKeys::BackgroundVolume.Set(backgroundVolume);
  PrefKeys::EffectVolume.Set(effectVolume);
}

void AudioManager::PlayBGM() {
  AudioSource* player = BGMplayer.Get();
  if (!BGM || player == nullptr) {
    Log::Info("No BGM is available in this scene!");
    return;
  }
  player->clip = BGM;
  player->loop = true;
  player->Play();
}

void AudioManager::PlayShared(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = music.Get();
  if (source == nullptr) {
    Log::Warning("AudioManager: the effect source is not ready yet");
    return;
  }
  // The volume is left as ConfigVolume or PlayEffect last set it. The mute list is not consulted
  // on this path, so MuteClip does not affect sounds played here.
  source->clip = clip;
  source->Play();
}

void AudioManager::PlayAudio(const std::shared_ptr<AudioClip>& clip) { PlayShared(clip); }
void AudioManager::PlayJumpDownEffect() { PlayShared(jumpdown); }
void AudioManager::PlayStructureCollapseEffect() { PlayShared(structurecollapse); }
void AudioManager::PlayPlayerStartEffect() { PlayShared(start); }
void AudioManager::PlayPlayerInitiateEffect() { PlayShared(initiate); }
void AudioManager::PlayClickUI() { PlayShared(UIclick); }
void AudioManager::PlayJumpEffect() { PlayShared(jump); }
void AudioManager::PlaySpinEffect() { PlayShared(spin); }
void AudioManager::PlayChangeLanguage() { PlayShared(changelanguage); }
void AudioManager::PlayWinEffect() { PlayShared(win); }
void AudioManager::PlayFireBulletEffect() { PlayShared(firebullet); }
void AudioManager::PlayExplodeEffect() { PlayShared(explode); }
void AudioManager::PlayPlayerCollapseEffect() { PlayShared(playercollapse); }
void AudioManager::PlayPlayerPunchEffect() { PlayShared(playerpunch); }
// Unlike its neighbours, this one can overlap other sounds and obeys the mute list.
void AudioManager::PlayAcelerateEffect() { PlayEffect(acelerate); }

void AudioManager::PlayEffect(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) {
    Log::Warning("AudioManager: PlayEffect was given no clip");
    return;
  }
  // Checked before a source is added, so a muted request leaves nothing behind to remove.
  for (const auto& muted : TempMutedClip) {
    if (SameClip(muted, clip)) return;
  }
  const float v = effectVolume * generalVolume;
  AudioSource* source = gameObject->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  // The shared source is given the same product, which keeps it in step if the public volume
  // fields were changed without ConfigVolume.
  if (AudioSource* m = music.Get()) m->SetVolume(v);
  source->SetVolume(v);
  source->Play();
  // Every call adds a component to this object; without this routine they would pile up for as
  // long as the object exists.
  StartRoutine(DestroyWhenPlayed(source, clip->Length()));
}

void AudioManager::MuteClip(const std::shared_ptr<AudioClip>& clip, float MutedTime) {
  // Returns before a slot is taken, so a zero time neither shortens a running mute nor pushes one
  // out.
  if (MutedTime == 0) return;
  // The index is a public, described field, so it is brought back into range before it is used on
  // the arrays.
  if (MuteListIndex < 0 || MuteListIndex >= LenMuteArray) MuteListIndex = 0;
  TempMutedClip[MuteListIndex] = clip;
  MuteTimer[MuteListIndex] = MutedTime;
  // Slots are taken in the order 0, 1, 2, 0, so a fourth mute replaces the oldest even if its
  // timer is still running. Muting one clip twice takes two slots, and the clip stays muted until
  // both are freed: 5 s followed by 1 s still mutes for about 5 s.
  MuteListIndex = (MuteListIndex + 1) % LenMuteArray;
}
