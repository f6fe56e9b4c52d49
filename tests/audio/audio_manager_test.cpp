// AudioManager through the engine: first-run volumes, clamping, chapter music, the mute ring and
// the effect players, with the game's real sound files from data/.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_manager.h"
#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "platform/audio/audio_source.h"
#include "support/test_world.h"

namespace {

// Counts creations, to see an inactive page being woken.
struct AudioManagerWakeProbe : Component {
  // Static, so the count can be read without the instance, but it also outlives a test: set it to
  // 0 before use.
  static inline int created = 0;
  void OnCreate() override { ++created; }
};

// A level hub: the "GameManager" object with its level identity, game manager and audio manager.
struct AudioLevel {
  // The level and game manager go on before the audio manager, whose chapter depends on them.
  // Without them `level` stays null and the audio manager reports chapter -1.
  explicit AudioLevel(TestWorld& w, int chapter, bool withGameManager = true) {
    Scene& s = w.NewScene("Normal1");
    hub = s.CreateObject("GameManager");
    if (withGameManager) {
      level = hub->AddComponent<LevelManager>();
      level->LevelCategoryCode = 0;
      level->LevelChapter = chapter;
      hub->AddComponent<GameManagrer>();
    }
    audio = hub->AddComponent<AudioManager>();
  }
  // Two is the resting count, music and BGMplayer; anything above it is an effect source still
  // alive.
  int SourceCount() const { return static_cast<int>(hub->GetComponents<AudioSource>().size()); }

  SceneObject* hub = nullptr;
  LevelManager* level = nullptr;
  AudioManager* audio = nullptr;
};

// With none of the three keys stored, each becomes 0.7. A source plays at the general volume times
// its own: 0.7 * 0.7 = 0.49.
TEST(AudioManagerTest, FirstRunStoresAndAppliesDefaultVolumes) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  for (const char* key : {"GeneralVolume", "BackgroundVolume", "EffectVolume"}) {
    EXPECT_FLOAT_EQ(Prefs::GetFloat(key, -1), 0.7f) << key;
  }
  EXPECT_FLOAT_EQ(l.audio->generalVolume, 0.7f);
  EXPECT_NEAR(l.audio->music->volume, 0.49f, 1e-5);
  EXPECT_NEAR(l.audio->BGMplayer->volume, 0.49f, 1e-5);
}

// Stored keys rule out the first-run defaults, so the missing background volume reads as 0, not
// 0.7, and is stored as that. Effects then play at 0.5 * 0.4 = 0.2 and the music at 0.5 * 0 = 0.
TEST(AudioManagerTest, StoredVolumesAreReadWithZeroForMissingKeys) {
  TestWorld w;
  Prefs::SetFloat("GeneralVolume", 0.5f);
  Prefs::SetFloat("EffectVolume", 0.4f);
  AudioLevel l(w, 1);
  w.Step(1);
  EXPECT_FLOAT_EQ(l.audio->generalVolume, 0.5f);
  EXPECT_FLOAT_EQ(l.audio->backgroundVolume, 0.0f);
  EXPECT_TRUE(Prefs::HasKey("BackgroundVolume"));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("BackgroundVolume", -1), 0.0f);
  EXPECT_NEAR(l.audio->music->volume, 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(l.audio->BGMplayer->volume, 0.0f);
}

// The arguments are general, background and effect, each held to 0..1: 1.5 becomes 1, -1 becomes 0
// and 0.5 stays. The sources follow at once, with 1 * 0.5 for effects and 1 * 0 for the music.
TEST(AudioManagerTest, ConfigVolumeClampsAppliesAndStores) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  l.audio->ConfigVolume(1.5f, -1.0f, 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("GeneralVolume", -1), 1.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("BackgroundVolume", -1), 0.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("EffectVolume", -1), 0.5f);
  EXPECT_FLOAT_EQ(l.audio->music->volume, 0.5f);
  EXPECT_FLOAT_EQ(l.audio->BGMplayer->volume, 0.0f);
}

TEST(AudioManagerTest, ChapterChoosesTheLoopingMusic) {
  struct Case {
    int chapter;
    bool gameManager;
    const char* bgm;  // nullptr: no music
  };
  const Case cases[] = {
      {0, false, "BGM/BGM-Welcome"},  // no game manager: chapter -1
      {0, true, nullptr},
      {1, true, "BGM/BGM-Normal"},
      {2, true, "BGM/BGM-Boss"},
      {3, true, "BGM/BGM-Universe-new"},
      {4, true, "BGM/BGM-Portal"},
      {5, true, "BGM/BGM-Boss"},
      {6, true, nullptr},
  };
  // Each case gets a world of its own, so neither the log nor a playing source carries over to the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + (c.gameManager ? "" : " without game manager"));
    TestWorld w;
    AudioLevel l(w, c.chapter, c.gameManager);
    w.Step(1);
    EXPECT_EQ(l.audio->chapter, c.gameManager ? c.chapter : -1);
    AudioSource* bgm = l.audio->BGMplayer.Get();
    // The source must exist even in a chapter without music; only its clip is missing then.
    ASSERT_NE(bgm, nullptr);
    if (c.bgm != nullptr) {
      ASSERT_TRUE(l.audio->BGM);
      EXPECT_EQ(l.audio->BGM->Name(), c.bgm);
      EXPECT_TRUE(bgm->loop);
      EXPECT_TRUE(bgm->IsPlaying());
      EXPECT_FALSE(w.log().Contains("No BGM is available in this scene!"));
    } else {
      EXPECT_FALSE(l.audio->BGM);
      EXPECT_FALSE(bgm->IsPlaying());
      EXPECT_TRUE(w.log().Contains("No BGM is available in this scene!"));
    }
  }
}

TEST(AudioManagerTest, LoadsEveryNamedEffect) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  AudioManager& a = *l.audio;
  // Holds pointers to the manager's fields, so the loop sees what was loaded into them. Some
  // fields share a sound: explode and jumpdown both name PlayerCollapse, and acelerate names Jump.
  const std::pair<const std::shared_ptr<AudioClip>*, const char*> clips[] = {
      {&a.playercollapse, "SoundEffect/PlayerCollapse"}, {&a.playerpunch, "SoundEffect/PlayerPunch"},
      {&a.explode, "SoundEffect/PlayerCollapse"},        {&a.spin, "SoundEffect/Spin"},
      {&a.jump, "SoundEffect/Jump"},                     {&a.acelerate, "SoundEffect/Jump"},
      {&a.win, "SoundEffect/win"},                       {&a.firebullet, "SoundEffect/FireBullet"},
      {&a.UIclick, "UIEffect/ClickUI"},                  {&a.changelanguage, "UIEffect/ChangeLanguage"},
      {&a.start, "SoundEffect/PlayerStart"},             {&a.initiate, "SoundEffect/PlayerInitiate"},
      {&a.jumpdown, "SoundEffect/PlayerCollapse"},       {&a.structurecollapse, "SoundEffect/PlayerPunch"},
  };
  for (const auto& [clip, path] : clips) {
    ASSERT_TRUE(*clip) << path;
    EXPECT_EQ((*clip)->Name(), path);
    EXPECT_GT((*clip)->Length(), 0.0f) << path;
  }
  EXPECT_EQ(l.SourceCount(), 2);  // music, then BGMplayer
  EXPECT_FALSE(a.music->IsPlaying());
}

TEST(AudioManagerTest, NamedEffectsShareOneSourceAndCutEachOtherOff) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  l.audio->PlayWinEffect();
  // `music` is the source for the named effects, not the background music: each call swaps its
  // clip, so the jump below ends the win sound and no source is added.
  EXPECT_EQ(l.audio->music->clip, l.audio->win);
  EXPECT_TRUE(l.audio->music->IsPlaying());
  l.audio->PlayJumpEffect();
  EXPECT_EQ(l.audio->music->clip, l.audio->jump);
  EXPECT_EQ(l.SourceCount(), 2);
}

TEST(AudioManagerTest, PlayEffectOverlapsOnItsOwnSourceAndSetsTheSharedVolume) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  l.audio->ConfigVolume(0.5f, 1.0f, 0.8f);
  // Moved off its proper value on purpose, to show that PlayEffect puts the shared source back to
  // 0.5 * 0.8 = 0.4.
  l.audio->music->SetVolume(1.0f);
  l.audio->PlayEffect(l.audio->playercollapse);
  l.audio->PlayEffect(l.audio->playercollapse);
  // The same clip played twice gets two sources of its own, on top of the resting two.
  EXPECT_EQ(l.SourceCount(), 4);
  EXPECT_FLOAT_EQ(l.audio->music->volume, 0.4f);
  AudioSource* own = l.hub->GetComponents<AudioSource>().back();
  EXPECT_TRUE(own->IsPlaying());
  EXPECT_FLOAT_EQ(own->volume, 0.4f);
  // Each extra source goes once its clip has played.
  w.StepSeconds(l.audio->playercollapse->Length() + 0.1f);
  EXPECT_EQ(l.SourceCount(), 2);
}

// A sound plays at its own pace, so its source lasts the clip's length in real time at any
// difficulty's time scale, and also ends while the game is paused.
TEST(AudioManagerTest, EffectSourcesLastTheirClipInRealTime) {
  // A delay counted in game time would fail here: at 1.6 it would run out after length / 1.6 real
  // seconds, and at 0 it would never end.
  for (float scale : {1.0f, 1.3f, 1.6f, 0.7f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    TestWorld w;
    AudioLevel l(w, 1);
    w.Step(1);
    Time::SetTimeScale(scale);
    const float length = l.audio->win->Length();
    l.audio->PlayEffect(l.audio->win);
    // Looks 0.05 s before the clip's end, then 0.05 s after it, so a source that goes too early
    // and one that stays too long are told apart.
    w.StepSeconds(length - 0.05f);
    EXPECT_EQ(l.SourceCount(), 3) << "cut short";
    w.StepSeconds(0.1f);
    EXPECT_EQ(l.SourceCount(), 2) << "left behind";
  }
}

TEST(AudioManagerTest, PlayEffectWithoutClipWarns) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  l.audio->PlayEffect(nullptr);
  // A null clip adds no source; the call only leaves a warning.
  EXPECT_EQ(l.SourceCount(), 2);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "PlayEffect"));
}

TEST(AudioManagerTest, MuteRingReplacesTheOldestSlot) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  AudioManager& a = *l.audio;
  a.MuteClip(a.jump, 5);
  a.MuteClip(a.spin, 5);
  a.MuteClip(a.win, 5);
  // There are three slots, filled in the order 0, 1, 2. The fourth clip wraps round to slot 0 and
  // pushes out jump, although its 5 seconds are not over, and the index moves on to 1.
  a.MuteClip(a.playerpunch, 5);
  EXPECT_EQ(a.TempMutedClip[0], a.playerpunch);
  EXPECT_EQ(a.TempMutedClip[1], a.spin);
  EXPECT_EQ(a.TempMutedClip[2], a.win);
  EXPECT_EQ(a.MuteListIndex, 1);
  // A zero time changes nothing.
  a.MuteClip(a.firebullet, 0);
  EXPECT_EQ(a.TempMutedClip[1], a.spin);
  EXPECT_EQ(a.MuteListIndex, 1);
  // The replaced clip plays again; a muted one does not.
  a.PlayEffect(a.jump);
  EXPECT_EQ(l.SourceCount(), 3);
  a.PlayEffect(a.spin);
  // Still 3, the third being the jump started above: no time has passed, so it has not ended, and
  // the muted spin added none.
  EXPECT_EQ(l.SourceCount(), 3);
}

TEST(AudioManagerTest, MutedClipPlaysAgainAboutItsTimeLater) {
  TestWorld w;
  AudioLevel l(w, 1);
  w.Step(1);
  AudioManager& a = *l.audio;
  a.MuteClip(a.playercollapse, 1.0f);
  // Another load of the same resource is the same sound.
  std::shared_ptr<AudioClip> again = AudioClip::Load("SoundEffect/PlayerCollapse");
  w.StepSeconds(0.9f);
  a.PlayEffect(again);
  // explode is loaded from the same path as playercollapse, so muting one silences the other.
  a.PlayEffect(a.explode);
  EXPECT_EQ(l.SourceCount(), 2);
  // 1.1 s have now passed since the 1 s mute began, so the slot is emptied and its timer reads
  // exactly 0.
  w.StepSeconds(0.2f);
  EXPECT_FALSE(a.TempMutedClip[0]);
  EXPECT_FLOAT_EQ(a.MuteTimer[0], 0.0f);
  a.PlayEffect(a.playercollapse);
  EXPECT_EQ(l.SourceCount(), 3);
}

TEST(AudioManagerTest, SingletonSlotTakesTheNewestAndClearsOnDestroy) {
  TestWorld w;
  AudioLevel l(w, 1);
  // Holds before any step: adding the component is enough to fill the slot.
  EXPECT_EQ(AudioManager::singleton, l.audio);
  SceneObject* other = w.scene().CreateObject("WelcomeManager");
  auto* second = other->AddComponent<AudioManager>();
  EXPECT_TRUE(w.log().Contains(LogLevel::Error,
                               "Error assigning singleton - Have you got two components of this type in the scene?"));
  // The error is only a report; the second manager still takes the slot.
  EXPECT_EQ(AudioManager::singleton, second);
  Destroy(other);
  w.Step(1);
  // The slot does not fall back to the first manager, though that one is still alive.
  EXPECT_EQ(AudioManager::singleton, nullptr);
}

TEST(AudioManagerTest, DebugInfoListsManagersAndVolumePageWakesOnce) {
  TestWorld w;
  AudioLevel l(w, 1);
  l.audio->ShowDebugInfo = true;
  SceneObject* page = w.scene().CreateObject("VolumePage");
  // Made inactive before the probe is added, which holds back its OnCreate until something wakes
  // the page.
  page->SetActive(false);
  AudioManagerWakeProbe::created = 0;
  page->AddComponent<AudioManagerWakeProbe>();
  l.audio->VolumePage = page;
  EXPECT_EQ(AudioManagerWakeProbe::created, 0);
  w.Step(1);
  EXPECT_TRUE(w.log().Contains("find audio component from: GameManager"));
  // Exactly one creation: the audio manager activated the page in its first step and, as the next
  // check shows, had it inactive again by the end.
  EXPECT_EQ(AudioManagerWakeProbe::created, 1);
  EXPECT_FALSE(page->ActiveSelf());
}

}  // namespace
