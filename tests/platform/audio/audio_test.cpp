// Sound through the engine: clip lengths from the files, sources keeping time with and without a
// device (SDL's dummy driver), and the mixer channels they hold.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/temp_dir.h"
#include "support/test_world.h"

namespace {
const char* kFixtures = RUNCUBE_SOURCE_DIR "/tests/platform/audio/fixtures";

std::string Fixture(const char* name) { return ReadAll(std::string(kFixtures) + "/" + name); }
std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
std::string Chunk(const char* id, const std::string& body) {
  std::string c = std::string(id, 4) + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
  if (body.size() % 2) c += '\0';
  return c;
}
// A WAV file of the given chunks (the RIFF size is not checked by readers, nor by us).
std::string Wav(const std::string& chunks) { return "RIFF" + Le(4 + chunks.size(), 4) + "WAVE" + chunks; }
std::string Fmt(int format, int channels, int rate, int blockAlign, int bits, const std::string& extra = "") {
  return Chunk("fmt ", Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * blockAlign, 4) +
                           Le(blockAlign, 2) + Le(bits, 2) + extra);
}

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
}

// The length is read from the headers alone, however the file lays them out.
TEST(AudioClip, LengthComesFromTheHeadersAlone) {
  TestWorld w(kFixtures);
  // The Vorbis setup header (second page) wiped out: nothing could decode this file, yet its length
  // is known from the first and the last page.
  std::string ogg = Fixture("chime.ogg");
  std::size_t second = ogg.find("OggS", 4);
  ASSERT_NE(second, std::string::npos);
  for (std::size_t i = second + 40; i < ogg.find("OggS", second + 4); ++i) ogg[i] = 0;
  const std::string pcm(2 * 2 * 1000, '\1');  // 1000 frames of 16-bit stereo
  struct Case {
    const char* name;
    std::string bytes;
    float length;
    int rate, channels;
  } cases[] = {
      {"undecodable.ogg", ogg, 0.5f, 22050, 1},
      // An odd-sized chunk (padded) and a list before the data.
      {"chunks.wav",
       Wav(Fmt(1, 2, 8000, 4, 16) + Chunk("junk", "odd") + Chunk("LIST", "INFOsome text") + Chunk("data", pcm)),
       0.125f, 8000, 2},
      // WAVE_FORMAT_EXTENSIBLE holding 32-bit float.
      {"extensible.wav",
       Wav(Fmt(0xFFFE, 1, 4000, 4, 32, Le(22, 2) + Le(32, 2) + Le(4, 4) + Le(3, 2) + std::string(14, 'g')) +
           Chunk("data", std::string(4 * 2000, '\0'))),
       0.5f, 4000, 1},
      // Compressed blocks: the fact chunk tells the frames.
      {"adpcm.wav", Wav(Fmt(2, 1, 8000, 256, 4) + Chunk("fact", Le(4000, 4)) + Chunk("data", std::string(512, 'a'))),
       0.5f, 8000, 1},
  };
  for (const Case& c : cases) {
    auto clip = AudioClip::LoadFile(w.WriteFile(c.name, c.bytes).string(), c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_NEAR(clip->Length(), c.length, 1e-6) << c.name << "\n" << w.log().Dump();
    EXPECT_EQ(clip->Frequency(), c.rate) << c.name;
    EXPECT_EQ(clip->Channels(), c.channels) << c.name;
  }
  EXPECT_FALSE(w.log().Contains(LogLevel::Warning, "AudioClip")) << w.log().Dump();
}

// Bad or cut-short headers: a warning naming the file, and a silent clip of length 0.
TEST(AudioClip, BadOrCutShortHeadersGiveASilentClip) {
  TestWorld w(kFixtures);
  const std::string wav = Fixture("beep.wav"), ogg = Fixture("chime.ogg");
  std::string noAlign = wav;
  noAlign[32] = noAlign[33] = 0;
  std::string damaged = ogg;
  damaged[40] ^= 0x10;  // inside the identification header: the first page fails its checksum
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"text.wav", "not a wave file", "neither a WAV nor an Ogg file"},
      {"empty.ogg", "", "empty file"},
      {"riff.wav", std::string("RIFF\x04\0\0\0AVI ", 12), "not WAVE"},
      {"fmt-cut.wav", wav.substr(0, 30), "fmt chunk is incomplete"},
      {"no-data.wav", wav.substr(0, 36), "no data chunk"},
      {"data-cut.wav", wav.substr(0, 1000), "cut short"},
      {"no-align.wav", noAlign, "bad fmt chunk"},
      {"first-page-only.ogg", ogg.substr(0, 58), "no last page"},
      {"end-cut.ogg", ogg.substr(0, ogg.size() - 100), "no last page"},
      {"head-cut.ogg", ogg.substr(0, 40), "first Ogg page"},
      {"damaged.ogg", damaged, "checksum"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    auto file = w.WriteFile(c.name, c.bytes);
    auto clip = AudioClip::LoadFile(file.string(), c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->Length(), 0) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string())) << c.name << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.why)) << c.name << "\n" << log.Dump();
  }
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

// With a device the mixer decodes each clip, and what it decodes lasts as long as the headers said.
TEST(AudioClipOnDummyDevice, DecodedSoundMatchesTheHeaderLength) {
  TestWorld w;  // the game's own sounds
  auto service = std::make_unique<AudioService>(true);
  AudioService* audio = service.get();
  w.engine().AddService(std::move(service));
  ASSERT_TRUE(audio->IsOpen()) << w.log().Dump();
  int checked = 0;
  for (const char* dir : {"SoundEffect", "UIEffect", "BGM"}) {
    for (const auto& e : std::filesystem::directory_iterator(std::string(RUNCUBE_SOURCE_DIR) + "/data/" + dir)) {
      auto clip = AudioClip::LoadFile(e.path().string(), e.path().filename().string());
      ASSERT_NE(clip, nullptr) << e.path();
      ASSERT_NE(clip->Chunk(), nullptr) << e.path() << "\n" << w.log().Dump();
      // The same decode by hand, to see its length (the device's sounds keep theirs to themselves).
      Mix_Chunk* chunk = Mix_LoadWAV(e.path().c_str());
      ASSERT_NE(chunk, nullptr) << e.path();
      double decoded = chunk->alen / (2.0 * audio->Channels() * audio->Frequency());
      Mix_FreeChunk(chunk);
      EXPECT_NEAR(clip->Length(), decoded, 0.005) << e.path();
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
  // A clip with bad headers never reaches the mixer.
  LogCapture log;
  auto bad = AudioClip::LoadFile(w.WriteFile("bad.ogg", "OggS but nothing more").string(), "bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->Chunk(), nullptr);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "mixer")) << log.Dump();
}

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
