// Sound through the engine: clip lengths from the files, sources keeping time with and without a
// device (SDL's dummy driver), and the mixer channels they hold.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "support/test_world.h"

namespace {
const char* kFixtures = RUNCUBE_SOURCE_DIR "/tests/platform/audio/fixtures";

struct ClipCase {
  const char* path;
  float length;
  int frequency;
};

TEST(AudioClip, LengthMatchesTheDecodedFile) {
  TestWorld w(kFixtures);
  for (const ClipCase& c : {ClipCase{"beep", 0.25f, 8000}, ClipCase{"chime", 0.5f, 22050}}) {
    auto clip = AudioClip::Load(c.path);
    ASSERT_NE(clip, nullptr) << c.path << "\n" << w.log().Dump();
    EXPECT_NEAR(clip->Length(), c.length, 1e-3) << c.path;
    EXPECT_EQ(clip->Frequency(), c.frequency) << c.path;
    EXPECT_EQ(clip->Name(), c.path);
  }
}

TEST(AudioClip, MissingOrEscapingPathsLogAndGiveNothing) {
  TestWorld w(kFixtures);
  EXPECT_EQ(AudioClip::Load("nothing"), nullptr);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "nothing"));
  EXPECT_EQ(AudioClip::Load("../fixtures/beep"), nullptr);
  // A file that is not sound at all.
  auto bad = w.WriteFile("bad.wav", "not a wave file");
  EXPECT_EQ(AudioClip::LoadFile(bad.string(), "bad"), nullptr);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "bad"));
}

TEST(AudioClip, IsAnAssetForSceneFields) {
  TestWorld w(kFixtures);
  const AssetType* type = AssetTypes::Find<AudioClip>();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->name, "AudioClip");
  auto clip = std::static_pointer_cast<AudioClip>(type->load("chime"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(AssetTypes::PathOf(clip.get()), "chime");
}

// Without any sound device the source still knows when its clip ends, by the frame clock.
TEST(AudioSourceWithoutDevice, PlaysForTheClipsLength) {
  TestWorld w(kFixtures);  // 1/60 s frames
  Scene& s = w.NewScene();
  auto* src = s.CreateObject("Speaker")->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = AudioClip::Load("beep");  // 0.25 s = 15 frames
  w.Step();
  EXPECT_FALSE(src->IsPlaying());

  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->Channel(), -1);
  w.Step(14);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->GetTime(), 14 / 60.0f, 1e-4);
  w.Step(1);
  EXPECT_FALSE(src->IsPlaying());

  src->loop = true;
  src->Play();
  w.Step(100);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_LT(src->GetTime(), 0.25f);
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
}

TEST(AudioSourceWithoutDevice, PauseHoldsTheClock) {
  TestWorld w(kFixtures);
  Scene& s = w.NewScene();
  auto* src = s.CreateObject("Speaker")->AddComponent<AudioSource>();
  src->clip = AudioClip::Load("beep");
  src->playOnAwake = false;
  src->Play();
  w.Step(6);
  src->Pause();
  EXPECT_FALSE(src->IsPlaying());
  w.Step(60);
  src->UnPause();
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->GetTime(), 0.1f, 1e-4);
  w.Step(9);
  EXPECT_FALSE(src->IsPlaying());
}

TEST(AudioSourceWithoutDevice, PlayOnAwakeStartsOnFirstEnableAndDisableStops) {
  TestWorld w(kFixtures);
  Scene& s = w.NewScene();
  SceneObject* o = s.CreateObject("Speaker");
  o->SetActive(false);
  auto* src = o->AddComponent<AudioSource>();
  src->clip = AudioClip::Load("chime");
  src->loop = true;
  w.Step();
  EXPECT_FALSE(src->IsPlaying());  // not enabled yet
  o->SetActive(true);
  EXPECT_TRUE(src->IsPlaying());
  o->SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
  o->SetActive(true);
  EXPECT_FALSE(src->IsPlaying());  // only the first enable plays

  auto* quiet = s.CreateObject("Quiet")->AddComponent<AudioSource>();
  quiet->clip = AudioClip::Load("chime");
  quiet->playOnAwake = false;
  EXPECT_FALSE(quiet->IsPlaying());
}

class AudioSourceOnDummyDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    auto service = std::make_unique<AudioService>(true);
    audio = service.get();
    w.engine().AddService(std::move(service));
    ASSERT_TRUE(audio->IsOpen()) << w.log().Dump();
    scene = &w.NewScene();
    loopClip = AudioClip::Load("chime");
    ASSERT_NE(loopClip, nullptr);
  }
  AudioSource* MakeSource(const char* name) {
    auto* src = scene->CreateObject(name)->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = loopClip;
    src->loop = true;  // keeps the channel busy whatever the dummy device's pace
    return src;
  }
  TestWorld w{kFixtures};
  AudioService* audio = nullptr;
  Scene* scene = nullptr;
  std::shared_ptr<AudioClip> loopClip;
};

TEST_F(AudioSourceOnDummyDevice, PlayHoldsAChannelUntilStopped) {
  AudioSource* src = MakeSource("Speaker");
  src->volume = 0.5f;
  src->Play();
  ASSERT_GE(src->Channel(), 0);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(audio->BusyChannels(), 1);
  EXPECT_EQ(Mix_Volume(src->Channel(), -1), MIX_MAX_VOLUME / 2);

  // A plain write to the field reaches the channel by the end of the frame.
  src->volume = 1.0f;
  w.Step();
  EXPECT_EQ(Mix_Volume(src->Channel(), -1), MIX_MAX_VOLUME);
  src->SetVolume(0.25f);
  EXPECT_EQ(Mix_Volume(src->Channel(), -1), 32);

  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(audio->BusyChannels(), 0);
}

TEST_F(AudioSourceOnDummyDevice, FinishedClipGivesItsChannelBack) {
  AudioSource* src = MakeSource("Speaker");
  src->loop = false;
  src->Play();
  ASSERT_GE(src->Channel(), 0);
  w.StepSeconds(0.6f);  // past the 0.5 s clip by the frame clock
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(audio->BusyChannels(), 0);
}

TEST_F(AudioSourceOnDummyDevice, DisablingOrDestroyingSilencesTheSource) {
  AudioSource* a = MakeSource("A");
  AudioSource* b = MakeSource("B");
  a->Play();
  b->Play();
  b->PlayOneShot(AudioClip::Load("beep"), 0.5f);
  EXPECT_EQ(audio->BusyChannels(), 3);
  a->SetEnabled(false);
  EXPECT_EQ(audio->BusyChannels(), 2);
  Destroy(b->gameObject);
  w.Step();
  EXPECT_EQ(audio->BusyChannels(), 0);
}

TEST_F(AudioSourceOnDummyDevice, ChannelPoolGrowsWhenAllAreBusy) {
  int initial = audio->AllocatedChannels();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < initial + 5; ++i) {
    sources.push_back(MakeSource("S"));
    sources.back()->Play();
  }
  EXPECT_GT(audio->AllocatedChannels(), initial);
  EXPECT_EQ(audio->BusyChannels(), initial + 5);
  for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());
  // Channels are distinct: stopping one leaves the others sounding.
  sources[0]->Stop();
  EXPECT_EQ(audio->BusyChannels(), initial + 4);
}
}  // namespace
