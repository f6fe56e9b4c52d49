// The logo video through the decoder and the player component, with and without a sound device.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_service.h"
#include "platform/prefs/temp_dir.h"
#include "platform/resources/resources.h"
#include "platform/video/video_source.h"
#include "platform/video/video_player.h"
#include "platform/ui/raw_image.h"
#include "support/test_world.h"

namespace {
// tools/make_logo_video.sh: 3 s of 640 x 360 at 30 frames a second with a stereo chime.
constexpr int kFrames = 90;

TEST(VideoDecoder, ReadsTheLogoVideosSizeFramesAndSound) {
  TestWorld w;
  auto file = Resources::Resolve("Video/Logo", {".webm"});
  ASSERT_TRUE(file);
  std::unique_ptr<VideoSource> decoder = MakeVideoDecoder();
  ASSERT_TRUE(decoder);
  VideoSource& dec = *decoder;
  std::string error;
  ASSERT_TRUE(dec.Open(file->string(), error)) << error;
  EXPECT_EQ(dec.Width(), 640);
  EXPECT_EQ(dec.Height(), 360);
  EXPECT_DOUBLE_EQ(dec.FrameRate(), 30);
  EXPECT_NEAR(dec.Duration(), 3.0, 0.05);
  ASSERT_TRUE(dec.HasAudio());

  std::vector<std::uint8_t> rgba;
  double t = -1, last = -1;
  int frames = 0;
  // NextFrame returns false at the end and leaves the last picture in the buffer; the size and
  // colour checks after the loop depend on that. Starting last at -1 lets a first frame at time 0
  // pass the strict comparison.
  while (dec.NextFrame(rgba, t)) {
    EXPECT_GT(t, last);
    last = t;
    ++frames;
  }
  EXPECT_EQ(frames, kFrames);
  EXPECT_EQ(rgba.size(), 640u * 360u * 4u);
  // The last frame shows the logo: not one flat colour.
  EXPECT_NE(std::count(rgba.begin(), rgba.end(), rgba[0]), static_cast<long>(rgba.size()));
  dec.Rewind();
  ASSERT_TRUE(dec.NextFrame(rgba, t));
  EXPECT_NEAR(t, 0, 1e-6);

  std::vector<std::int16_t> pcm;
  ASSERT_TRUE(dec.DecodeAudio(44100, 2, pcm, error)) << error;
  // The samples are interleaved stereo, so the count is halved before dividing by the rate: 3 s
  // are 3 * 44100 * 2 = 264600 values.
  EXPECT_NEAR(pcm.size() / 2 / 44100.0, 3.0, 0.05);
}

VideoPlayer* MakePlayer(Scene& s, bool looping = false) {
  auto* v = s.CreateObject("Video Player")->AddComponent<VideoPlayer>();
  // AddComponent on an active object has already made its own attempt to play, with no url yet and
  // so nothing to show. From here on the player starts only through Play().
  v->playOnAwake = false;
  v->isLooping = looping;
  v->url = "Video/Logo";
  return v;
}

TEST(VideoPlayer, StartedFromCodeShowsEveryFrameAndFinishesAtItsDuration) {
  TestWorld w;
  VideoPlayer* v = MakePlayer(w.NewScene());
  int finished = 0, uploads = 0;
  v->loopPointReached.push_back([&](VideoPlayer& p) {
    ++finished;
    EXPECT_EQ(&p, v);
  });
  v->onFrame = [&](const std::uint8_t* px, int width, int height) {
    ++uploads;
    EXPECT_NE(px, nullptr);
    EXPECT_EQ(width * height, 640 * 360);
  };
  w.Step(5);
  EXPECT_FALSE(v->IsPlaying());  // play-on-creation is off
  EXPECT_TRUE(v->FramePixels().empty());

  v->Play();
  EXPECT_TRUE(v->IsPlaying());
  EXPECT_EQ(v->FrameCounter(), 1);  // the first frame is there at once
  EXPECT_EQ(v->Width(), 640);
  double length = v->Length();
  // The world steps 60 times a second, so 3 s are 180 steps. The small subtraction keeps a
  // rounding error just above a whole number from adding a step.
  int framesToEnd = static_cast<int>(std::ceil(length * 60 - 1e-6));
  // One step short of the end the player must still be running, although the last frame, due at
  // about 89 / 30 = 2.97 s, is already showing. The end comes at the duration, not with the last
  // frame.
  w.Step(framesToEnd - 1);
  EXPECT_TRUE(v->IsPlaying());
  EXPECT_FALSE(v->IsFinished());
  EXPECT_EQ(finished, 0);
  w.Step();
  EXPECT_FALSE(v->IsPlaying());
  EXPECT_TRUE(v->IsFinished());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(v->FrameCounter(), kFrames);
  // One upload for each frame: none is skipped, and none is sent again on the steps between two
  // frames.
  EXPECT_EQ(uploads, kFrames);
  w.Step(30);
  EXPECT_EQ(finished, 1);
}

TEST(VideoPlayer, LoopingRestartsAndReportsEachLoopPoint) {
  TestWorld w;
  VideoPlayer* v = MakePlayer(w.NewScene(), true);
  int loops = 0;
  v->loopPointReached.push_back([&](VideoPlayer&) { ++loops; });
  v->Play();
  // With a length of about 3 s, 7 s pass the end near 3 and near 6 and leave about 1 s of the
  // third round, hence the bound of 1.1 on the playback time.
  w.StepSeconds(7.0f);
  EXPECT_EQ(loops, 2);
  EXPECT_TRUE(v->IsPlaying());
  EXPECT_FALSE(v->IsFinished());
  EXPECT_LT(v->PlaybackTime(), 1.1);
}

TEST(VideoPlayer, PlayOnAwakeAndMissingFiles) {
  TestWorld w;
  Scene& s = w.NewScene();
  auto* v = s.CreateObject("Logo")->AddComponent<VideoPlayer>();  // url set after: nothing to play
  EXPECT_FALSE(v->IsPlaying());
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "VideoPlayer"));
  SceneObject* later = s.CreateObject("Later");
  // Switched off before the component is added, so that the url can be set before the player
  // wakes. SetActive(true) is then what starts it.
  later->SetActive(false);
  auto* autoPlayer = later->AddComponent<VideoPlayer>();
  autoPlayer->url = "Video/Logo";
  later->SetActive(true);
  EXPECT_TRUE(autoPlayer->IsPlaying());
  later->SetActive(false);
  EXPECT_FALSE(autoPlayer->IsPlaying());

  VideoPlayer* missing = MakePlayer(s);
  missing->url = "Video/NoSuchClip";
  missing->Play();
  EXPECT_FALSE(missing->IsPlaying());
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "NoSuchClip"));
}

TEST(VideoPlayer, SoundTrackPlaysAtItsDirectVolumeOnTheDummyDevice) {
  TestWorld w;
  auto service = std::make_unique<AudioService>(true);
  // Kept for the checks, since the engine takes ownership on the next line. The service is added
  // before Play() so that the sound track has a device to play on.
  AudioService* audio = service.get();
  w.engine().AddService(std::move(service));
  ASSERT_TRUE(audio->IsOpen());
  VideoPlayer* v = MakePlayer(w.NewScene());
  v->SetDirectAudioVolume(0, 0.49f);
  v->Play();
  EXPECT_EQ(audio->BusyChannels(), 1);
  EXPECT_FLOAT_EQ(v->GetDirectAudioVolume(0), 0.49f);
  int channel = -1;
  // Exactly one channel is busy at this point, so the one found here must carry the video's sound.
  for (int c = 0; c < audio->AllocatedChannels(); ++c)
    if (Mix_Playing(c)) channel = c;
  ASSERT_GE(channel, 0);
  // A volume of -1 only asks for the current setting. 0.49 * 128 = 62.72, so 63 shows that the
  // value is rounded and not cut to 62.
  EXPECT_EQ(Mix_Volume(channel, -1), 63);  // 0.49 of 128
  // Set while the sound is running: the channel has to follow at once, not at the next Play().
  v->SetDirectAudioVolume(0, 1.0f);
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
  v->Stop();
  EXPECT_EQ(audio->BusyChannels(), 0);
}
}  // namespace

namespace {
TEST(VideoPlayer, FramesReachARawImageWidgetAsATexture) {
  TestWorld w;
  Scene& s = w.NewScene();
  VideoPlayer* v = MakePlayer(s);
  auto* screen = s.CreateObject("Screen")->AddComponent<RawImage>();
  v->targetGraphic = Ref<Component>(screen);
  v->Play();
  w.Step(30);
  ASSERT_NE(screen->texture, nullptr);
  EXPECT_EQ(screen->texture, v->FrameTexture());
  EXPECT_EQ(screen->texture->Width(), 640);
  EXPECT_EQ(screen->texture->Height(), 360);
  // Ten steps are a sixth of a second, or about five frames at 30 a second, so the version has to
  // rise in that time.
  std::uint64_t version = screen->texture->Version();
  w.Step(10);
  EXPECT_GT(screen->texture->Version(), version) << "later frames change the pixels in place";
  // The bottom row of the texture is the last row the decoder gave.
  const auto& frame = v->FramePixels();
  const auto& tex = screen->texture->Pixels();
  ASSERT_EQ(frame.size(), tex.size());
  // The decoder gives the top row first and the texture stores the bottom row first. The last 640
  // * 4 = 2560 bytes of the frame must therefore equal the first 2560 of the texture.
  EXPECT_TRUE(std::equal(frame.end() - 640 * 4, frame.end(), tex.begin()));
}
}  // namespace

namespace {
namespace fs = std::filesystem;

// A data root of its own in a fresh folder, with a playable video outside it that no data file may
// reach.
class VideoDataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(base / "data/Video");
    fs::create_directories(base / "outside");
    // A copy of the real logo, so it would play if it were reached. A refusal in the tests then
    // means the file was not followed, not that it was unplayable.
    fs::copy_file(logo, base / "outside/secret.mkv");
  }
  void WriteLogo(const std::string& bytes) { WriteAll(base / "data/Video/Logo.webm", bytes); }
  static std::string LogoBytes() { return ReadAll(logo); }
  // Plays "Video/Logo" for a while; true when anything was shown.
  bool PlaysAnything() {
    // A new scene and player for each call, so nothing shown by an earlier call can count for this
    // one.
    VideoPlayer* v = MakePlayer(world.NewScene());
    v->Play();
    world.Step(10);
    // Any single sign is enough. Ten steps are far less than the clip's 3 s, so a video that works
    // is still playing here.
    return v->IsPlaying() || v->FrameCounter() > 0 || !v->FramePixels().empty();
  }
  inline static const fs::path logo = fs::path(RUNCUBE_SOURCE_DIR) / "data/Video/Logo.webm";
  // The order of these members matters: base is read from dir.path and world is built from base,
  // so each has to be declared after the one it uses.
  TempDir dir;
  const fs::path base = dir.path;
  TestWorld world{base / "data"};
};

TEST_F(VideoDataRootTest, APlaylistOrConcatListInDisguiseReachesNoOtherFile) {
  const std::string secret = (base / "outside/secret.mkv").string();
  fs::create_symlink(base / "outside/secret.mkv", base / "data/Video/inside.mkv");
  const std::string disguises[] = {
      "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXTINF:3.0,\n" + secret + "\n#EXT-X-ENDLIST\n",
      "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:3.0,\nfile://" + secret + "\n#EXT-X-ENDLIST\n",
      // Names only a file inside the data, which is a link out of it.
      "ffconcat version 1.0\nfile 'inside.mkv'\n",
  };
  for (const std::string& text : disguises) {
    WriteLogo(text);
    // A fresh capture for each text, so that an error from an earlier round cannot satisfy the
    // checks of this one.
    LogCapture log;
    EXPECT_FALSE(PlaysAnything()) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, (base / "data/Video/Logo.webm").string())) << text << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a video format we play")) << text << log.Dump();
  }
  // The real thing in the same place still plays.
  WriteLogo(LogoBytes());
  EXPECT_TRUE(PlaysAnything()) << world.log().Dump();
}

TEST_F(VideoDataRootTest, ACutShortVideoIsRefusedNamingItsFile) {
  const std::string whole = LogoBytes();
  // Multiplying before dividing keeps the integer arithmetic right, as 6 / 10 alone would be 0.
  // One cut leaves 60 percent of the file, the other only its first 3000 bytes.
  for (std::size_t keep : {whole.size() * 6 / 10, std::size_t{3000}}) {
    WriteLogo(whole.substr(0, keep));
    LogCapture log;
    EXPECT_FALSE(PlaysAnything()) << keep;
    EXPECT_TRUE(log.Contains(LogLevel::Error, (base / "data/Video/Logo.webm").string())) << keep << log.Dump();
  }
  // Only the 60 percent cut has to be reported with this wording. For the 3000 byte file the loop
  // above asks just for a refusal that names the file.
  WriteLogo(whole.substr(0, whole.size() * 6 / 10));
  LogCapture log;
  PlaysAnything();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cut short")) << log.Dump();
}
// Found by fuzzing: a VP9 stream whose pixel format the container leaves unknown made the pixel
// converter abort the game.
TEST(VideoDecoder, AStreamOfUnknownPixelFormatIsRefusedNotFatal) {
  TestWorld w;
  std::unique_ptr<VideoSource> decoder = MakeVideoDecoder();
  ASSERT_TRUE(decoder);
  const auto file = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "fuzz/corpus/video/vp9-unknown-pixel-format.webm";
  std::string error;
  // Open has to report the problem through its return value and the error text. An abort inside it
  // would end the whole test program before either check could run.
  EXPECT_FALSE(decoder->Open(file.string(), error));
  EXPECT_FALSE(error.empty());
}
}  // namespace
