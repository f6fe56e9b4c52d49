// The cues the audio manager's table lacks, played by the level base's SoundCues: a skill pick-up
// taken and a record beaten, each once, at the effect volume (general x effect).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "audio/sound_cues.h"
#include "core/level_fixture.h"
#include "skills/skill_course.h"

namespace {

bool Playing(const Ref<AudioSource>& s) { return s && s->IsPlaying(); }

TEST(SoundCuesTest, APickUpPlaysItsCueOnceWhenItsBuffIsTaken) {
  struct Case {
    const char* what;
    bool holdingABuff;  // the skills refuse a second one
    bool cue;
  } cases[] = {{"taken", false, true}, {"refused while a buff is held", true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CourseOptions o;
    o.objects.push_back({{"template", "Prefabs/Skills/JumpingBuff"},
                         {"name", "JumpingBuff1"},
                         {"transform", {{"position", {0, 0, 30}}}}});
    SkillCourse c(o);
    c.w.prefs().SetFloat("GeneralVolume", 0.5f);
    c.w.prefs().SetFloat("BackgroundVolume", 0.5f);
    c.w.prefs().SetFloat("EffectVolume", 0.8f);
    c.Start();
    if (k.holdingABuff) c.Take("Buff_Spinning");
    c.player->transform.SetPosition({0, 0.5f, 29});
    ASSERT_TRUE(c.StepUntil(
        [&] { return c.skills->CurrentState == "Buff_Jumping" || c.w.log().Contains("Still releasing skills"); }, 1));
    c.w.Step(12);
    const SoundCues* cues = FindObjectOfType<SoundCues>();
    ASSERT_NE(cues, nullptr) << "the level base carries the cues";
    EXPECT_EQ(Playing(cues->pickUpSource), k.cue);
    if (k.cue) {
      EXPECT_EQ(cues->pickUpSource->clip->Name(), "SoundEffect/PickUp");
      EXPECT_NEAR(cues->pickUpSource->GetTime(), 12 / 60.0f, 1.5f / 60) << "played once, not again inside the trigger";
      EXPECT_FLOAT_EQ(cues->pickUpSource->volume, 0.4f);
    }
    EXPECT_FALSE(Playing(cues->newRecordSource));
  }
}

// A death stores the progress when it beats the record; the cue plays only when the stored
// whole percent rises (start line at z 0, end line at z 100: z is the percentage).
TEST(SoundCuesTest, ADeathThatRaisesTheBestProgressPlaysTheRecordCue) {
  struct Case {
    std::optional<int> stored;
    float playerZ;
    bool cue;
  } cases[] = {{std::nullopt, 37.6f, true}, {20, 37.6f, true}, {40, 37.6f, false},
               {37, 37.6f, false},  // beats 37 but still stores 37
               {std::nullopt, -5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : std::string("nothing")) + ", z " +
                 std::to_string(c.playerZ));
    TestWorld w;
    if (c.stored) w.prefs().SetInt("Normal1Percent", *c.stored);
    Scene& s = w.NewScene("Normal1");
    TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 0.5f, c.playerZ}, .playerGravity = false});
    const SoundCues* cues = l.hub->AddComponent<SoundCues>();
    w.Step(2);
    l.gm->Restart();
    EXPECT_EQ(Playing(cues->newRecordSource), c.cue);
    if (c.cue) {
      EXPECT_EQ(cues->newRecordSource->clip->Name(), "SoundEffect/NewRecord");
      EXPECT_NEAR(cues->newRecordSource->volume, l.audio->generalVolume * l.audio->effectVolume, 1e-6);
    }
    EXPECT_FALSE(Playing(cues->pickUpSource));
  }
}

}  // namespace
