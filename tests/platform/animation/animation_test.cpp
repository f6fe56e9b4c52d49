// Animation clips played through the engine's frame loop: events, end of clip, wrap modes,
// transform / active / component-field curves, play by name, play automatically, SpawnEffect.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/animation/animation.h"
#include "platform/animation/spawn_effect.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "support/test_world.h"

namespace {
// Records the published methods animation events call.
class EventProbe : public Component {
 public:
  // The frame is kept next to the name so that tests can check when an event fired and not only
  // that it did.
  std::vector<std::pair<std::string, std::int64_t>> calls;  // method, frame
  int lastArg = 0;
  Color tint = Color::White();
  float glow = 0;
  // Publishes members under string names. Curves reach tint and glow, and clip events reach the
  // four methods, through these strings, so renaming one here means changing the JSON clips in the
  // tests as well.
  void Describe(Fields& f) override {
    f.Field("tint", tint);
    f.Field("glow", glow);
    f.Method("Hit", &EventProbe::Hit);
    f.Method("End", &EventProbe::End);
    f.Method("Arg", &EventProbe::Arg);
    f.Method("Halt", &EventProbe::Halt);
  }
  void Hit() { calls.emplace_back("Hit", Time::FrameCount()); }
  void End() { calls.emplace_back("End", Time::FrameCount()); }
  // Keeps only the value and adds nothing to calls, so Count("Arg") would stay at 0. Tests look at
  // lastArg instead.
  void Arg(int v) { lastArg = v; }
  // Disables the Animation from inside one of its own events, that is, while it is still
  // advancing.
  void Halt() { GetComponent<Animation>()->SetEnabled(false); }
  int Count(const std::string& m) const {
    int n = 0;
    for (auto& c : calls) n += c.first == m;
    return n;
  }
};

// FromJson returns null for a clip it refuses, while text that is not JSON at all makes parse
// throw. EXPECT is used because GoogleTest's ASSERT macros only work in functions that return
// void, so after a failure the caller still receives the null.
std::shared_ptr<AnimationClip> Clip(const char* name, const char* json) {
  auto c = AnimationClip::FromJson(nlohmann::json::parse(json), name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Plain pointers into the scene that MakeRig was given. The scene owns the objects, so a Rig must
// not be used after its TestWorld is gone.
struct Rig {
  SceneObject* obj;
  Animation* anim;
  EventProbe* probe;
};
Rig MakeRig(Scene& s, std::shared_ptr<AnimationClip> clip, bool autoPlay = false) {
  ComponentRegistry::Instance().Register<EventProbe>("EventProbe");  // clips name it
  SceneObject* o = s.CreateObject("Hammer");
  auto* probe = o->AddComponent<EventProbe>();
  auto* anim = o->AddComponent<Animation>();
  // Set before the first step, because automatic play is decided after the component has been
  // added. Off by default, so that a test chooses the frame in which its clip starts.
  anim->playAutomatically = autoPlay;
  anim->clip = std::move(clip);
  return {o, anim, probe};
}

// 1 s clip at 1/60 s frames: t = 0 on the first advance after Play, 1 s on the 61st.
const char* kSwing = R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}],
  "events": [{"time": 0, "function": "Hit"}, {"time": 0.5, "function": "Hit"},
             {"time": 1, "function": "End"}, {"time": 0.25, "function": "Arg", "argument": 7}]})";

TEST(Animation, EventsFireOnceAtTheirTimesAndTheClipPlaysUntilItsEnd) {
  TestWorld w;
  Rig r = MakeRig(w.NewScene(), Clip("Swing", kSwing));
  w.Step();
  // Play is called between frames, so the first advance happens in the frame after the current
  // one.
  std::int64_t start = Time::FrameCount() + 1;
  r.anim->Play();
  EXPECT_TRUE(r.anim->IsPlaying());
  // The first advance after Play shows the clip at 0 and not at 1/60, which lets the event at time
  // 0 fire and gives the first key its frame.
  w.Step();  // t = 0
  ASSERT_EQ(r.probe->Count("Hit"), 1);
  EXPECT_EQ(r.probe->calls[0].second, start);
  EXPECT_FLOAT_EQ(r.obj->transform.LocalPosition().x, 0);
  // Frames 2 to 31 carry the clip from 0 to 30/60. On the way it passes 0.25, where Arg delivers
  // 7, and lands on 0.5, where the second Hit fires.
  w.Step(30);  // t = 0.5
  EXPECT_EQ(r.probe->Count("Hit"), 2);
  EXPECT_EQ(r.probe->calls[1].second, start + 30);
  EXPECT_EQ(r.probe->lastArg, 7);
  EXPECT_NEAR(r.obj->transform.LocalPosition().x, 5, 1e-3);
  // One frame short of the end, to show that the clip neither stops nor fires End early.
  w.Step(29);  // t = 59/60
  EXPECT_TRUE(r.anim->IsPlaying());
  EXPECT_EQ(r.probe->Count("End"), 0);
  w.Step();  // t = 1
  EXPECT_FALSE(r.anim->IsPlaying());
  EXPECT_EQ(r.probe->Count("End"), 1);
  EXPECT_FLOAT_EQ(r.obj->transform.LocalPosition().x, 10);
  // A second more at rest: an ended clip repeats none of its events.
  w.Step(60);
  EXPECT_EQ(r.probe->Count("Hit"), 2);
  EXPECT_EQ(r.probe->Count("End"), 1);
}

TEST(Animation, OvershootingFrameStillFiresTheEndEventsAndLandsOnTheLastPose) {
  TestWorld w;
  Rig r = MakeRig(w.NewScene(), Clip("Swing", kSwing));
  r.anim->Play();
  // The length of this frame does not count, since the first advance is at 0. The times that
  // follow are 0.3 and then 0.3 + 0.9 = 1.2.
  w.StepWithDt(0.3f, 1);  // t = 0
  w.StepWithDt(0.3f, 1);  // t = 0.3
  EXPECT_EQ(r.probe->Count("Hit"), 1);
  w.StepWithDt(0.9f, 1);  // t = 1.2: jumps over 0.5 and the end
  // Events are found by the span a frame covers, not by an exact time. The span from 0.3 to 1.2
  // holds both the Hit at 0.5 and the End at 1, and each fires once.
  EXPECT_EQ(r.probe->Count("Hit"), 2);
  EXPECT_EQ(r.probe->Count("End"), 1);
  EXPECT_FALSE(r.anim->IsPlaying());
  // The pose is taken at the end of the clip. Carrying the line on to 1.2 would give 12.
  EXPECT_FLOAT_EQ(r.obj->transform.LocalPosition().x, 10);
}

TEST(Animation, HandlerDisablingTheAnimationHoldsThePose) {
  TestWorld w;
  Rig r = MakeRig(w.NewScene(), Clip("Swing", R"({"length": 1,
    "curves": [{"property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}],
    "events": [{"time": 0.5, "function": "Halt"}]})"));
  r.anim->Play();
  // One frame for t = 0 and 30 more to reach 0.5, where the event calls Halt.
  w.Step(31);
  EXPECT_FALSE(r.anim->Enabled());
  float z = r.obj->transform.LocalEulerAngles().z;
  // Half of 90 degrees: the pose of the frame that fired the event is in place although its
  // handler switched the component off.
  EXPECT_NEAR(z, 45, 0.1);
  w.Step(60);
  EXPECT_NEAR(r.obj->transform.LocalEulerAngles().z, z, 1e-3);
}

TEST(Animation, WrapModes) {
  struct Case {
    const char* mode;
    float seconds;  // after the t = 0 frame
    float x;        // localPosition.x of a 0 -> 10 line over 1 s
    bool playing;
    int ends;  // times the event at t = 1 fired
  };
  const Case cases[] = {
      {"Once", 1.5f, 10, false, 1},
      {"ClampForever", 1.5f, 10, true, 1},
      {"Loop", 2.25f, 2.5f, true, 2},
      {"PingPong", 1.25f, 7.5f, true, 1},
      {"PingPong", 2.5f, 5, true, 1},  // back at 0 once (t = 2), at 1 once (t = 1)
  };
  for (const Case& c : cases) {
    // A quarter of a second is exact in binary floating point, so the steps add up to the times in
    // the table without drift, and an event at 1 is met exactly.
    TestWorld w(std::filesystem::path{}, 0.25f);
    std::string json = std::string(R"({"length": 1, "wrapMode": ")") + c.mode +
                       R"(", "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}],
                        "events": [{"time": 1, "function": "End"}, {"time": 0, "function": "Hit"}]})";
    Rig r = MakeRig(w.NewScene(), Clip(c.mode, json.c_str()));
    r.anim->Play();
    // The extra frame is the one at t = 0. For 2.25 seconds that makes 1 + 9 = 10 steps.
    w.Step(1 + static_cast<int>(c.seconds / 0.25f));
    // Adds the mode and time to any failure below, which would otherwise not say which row it came
    // from.
    SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.seconds));
    EXPECT_NEAR(r.obj->transform.LocalPosition().x, c.x, 1e-3);
    EXPECT_EQ(r.anim->IsPlaying(), c.playing);
    EXPECT_EQ(r.probe->Count("End"), c.ends);
  }
}

TEST(Animation, CurvesDriveChildTransformsActiveFlagsAndComponentFields) {
  TestWorld w;
  Scene& s = w.NewScene();
  // Paths start at the animated object and go down by child name, and a curve without a path acts
  // on the object itself. The clip is made before the children exist, which works because they are
  // in place by the time it plays.
  Rig r = MakeRig(s, Clip("Show", R"({"length": 1, "curves": [
      {"path": "Pivot/Head", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
      {"path": "Pivot", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]},
      {"path": "Flash", "property": "m_IsActive", "keys": [[0, 0], [0.5, 1]]},
      {"component": "EventProbe", "property": "tint.a", "keys": [[0, 0], [1, 1]]},
      {"component": "EventProbe", "property": "glow", "keys": [[0, 2], [1, 4]]},
      {"path": "Pivot", "component": "EventProbe", "property": "tint", "keys": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]]}]})"));
  SceneObject* pivot = s.CreateObject("Pivot", &r.obj->transform);
  auto* pivotProbe = pivot->AddComponent<EventProbe>();
  SceneObject* head = s.CreateObject("Head", &pivot->transform);
  SceneObject* flash = s.CreateObject("Flash", &r.obj->transform);
  r.anim->Play();
  // A quarter of the way along each line: scale 1 + 0.25 * 2 = 1.5, angle 0.25 * 90 = 22.5, glow 2
  // + 0.25 * 2 = 2.5. The colour curve blends each channel, so red has dropped to 0.75 and blue
  // has risen to 0.25.
  w.Step(16);  // t = 0.25
  EXPECT_NEAR(head->transform.LocalScale().y, 1.5f, 1e-3);
  EXPECT_NEAR(pivot->transform.LocalEulerAngles().y, 22.5f, 1e-2);
  // The clip is halfway between the keys 0 and 1 here and the object is still off. It comes on at
  // the key itself, so the curve has to reach an object that is inactive.
  EXPECT_FALSE(flash->ActiveSelf());
  EXPECT_NEAR(r.probe->tint.a, 0.25f, 1e-3);
  EXPECT_NEAR(r.probe->glow, 2.5f, 1e-3);
  EXPECT_NEAR(pivotProbe->tint.r, 0.75f, 1e-3);
  EXPECT_NEAR(pivotProbe->tint.b, 0.25f, 1e-3);
  w.Step(15);  // t = 0.5
  EXPECT_TRUE(flash->ActiveSelf());
}

TEST(Animation, TransformWritesAdvanceTheChangeStamp) {
  TestWorld w;
  Rig r = MakeRig(w.NewScene(), Clip("Swing", kSwing));
  r.anim->Play();
  w.Step(2);
  // Taken while the clip is already moving, so the next step writes a new x. A write that went
  // around the transform's setters would leave the stamp as it was.
  std::uint64_t stamp = r.obj->transform.WorldChangeStamp();
  w.Step();
  EXPECT_GT(r.obj->transform.WorldChangeStamp(), stamp);
}

TEST(Animation, PlayByNameStopsTheOthersAndUnknownNamesWarn) {
  TestWorld w;
  auto a = Clip("FadeIn", R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
  auto b = Clip("FadeOut", R"({"length": 2, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [2, 2]]}]})");
  Rig r = MakeRig(w.NewScene(), a);
  // Play by name searches this list, while the clip member stays the default one, as ClipName
  // shows.
  r.anim->clips = {a, b};
  EXPECT_EQ(r.anim->ClipName(), "FadeIn");
  EXPECT_TRUE(r.anim->Play("FadeIn"));
  w.Step(10);
  EXPECT_TRUE(r.anim->Play("FadeOut"));
  EXPECT_FALSE(r.anim->IsPlaying("FadeIn"));
  EXPECT_TRUE(r.anim->IsPlaying("FadeOut"));
  // Remembers where FadeIn left x. FadeOut only drives y, so x can change below only if the first
  // clip is still running.
  float x = r.obj->transform.LocalPosition().x;
  w.Step(10);
  EXPECT_FLOAT_EQ(r.obj->transform.LocalPosition().x, x);  // the first clip no longer drives x
  EXPECT_GT(r.obj->transform.LocalPosition().y, 0);
  // The lookup fails before anything is stopped: the call returns false, logs a warning and leaves
  // FadeOut running.
  EXPECT_FALSE(r.anim->Play("Nope"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Nope"));
  EXPECT_TRUE(r.anim->IsPlaying("FadeOut"));
  r.anim->Stop();
  EXPECT_FALSE(r.anim->IsPlaying());
}

TEST(Animation, PlayingTheRunningClipLeavesItRunningAndRewindRestartsIt) {
  TestWorld w;
  Rig r = MakeRig(w.NewScene(), Clip("Swing", kSwing));
  r.anim->clips = {r.anim->clip};
  r.anim->Play();
  w.Step(31);  // t = 0.5
  // Play without a name, Play by name and the "Play" message are three ways to the same request.
  // None of them may restart a clip that is already running.
  r.anim->Play();
  EXPECT_TRUE(r.anim->Play("Swing"));
  r.obj->SendMessage("Play", Value(std::string("Swing")));
  w.Step();
  // 31 advances past t = 0 give 31/60. A restart by any of the three calls would put the time back
  // to 0.
  EXPECT_NEAR(r.anim->CurrentTime(), 31.0 / 60, 1e-4);
  EXPECT_EQ(r.probe->Count("Hit"), 2);  // the event at 0 did not fire again

  // Unlike Play, Rewind does take a running clip back. The next advance shows t = 0 again, so x
  // returns to 0 and the event at 0 fires once more, the third Hit.
  r.anim->Rewind();
  w.Step();
  EXPECT_FLOAT_EQ(r.anim->CurrentTime(), 0);
  EXPECT_FLOAT_EQ(r.obj->transform.LocalPosition().x, 0);
  EXPECT_EQ(r.probe->Count("Hit"), 3);
  w.Step(60);
  EXPECT_FALSE(r.anim->IsPlaying());
  EXPECT_EQ(r.probe->Count("End"), 1);

  r.anim->Rewind();  // nothing playing: nothing to restart
  w.Step();
  EXPECT_FALSE(r.anim->IsPlaying());
  r.anim->Play();  // an ended clip plays again from the start
  w.Step();
  EXPECT_TRUE(r.anim->IsPlaying());
  // Two hits before the rewind, one at the rewind, one at 0.5 of that run and one at the start of
  // this last run.
  EXPECT_EQ(r.probe->Count("Hit"), 5);
}

TEST(Animation, PlayAutomaticallyOnEnableUnlessSwitchedOffFirst) {
  TestWorld w;
  Scene& s = w.NewScene();
  auto clip = Clip("Cheer", kSwing);
  Rig on = MakeRig(s, clip, true);
  Rig off = MakeRig(s, clip, true);
  off.anim->playAutomatically = false;  // as a start hook would
  w.Step();
  EXPECT_TRUE(on.anim->IsPlaying());
  EXPECT_FALSE(off.anim->IsPlaying());
  // The clip needs 61 frames, so it has ended by now.
  w.Step(70);
  EXPECT_FALSE(on.anim->IsPlaying());
  // Off and on again with no frame between them still counts as a new enable.
  on.obj->SetActive(false);
  on.obj->SetActive(true);
  w.Step();
  EXPECT_TRUE(on.anim->IsPlaying());  // every enable plays it again
  w.Step(10);
  // Done 10 frames into the run, so a component that merely resumed would show a time above 0
  // below.
  on.anim->SetEnabled(false);
  on.anim->SetEnabled(true);
  w.Step();
  EXPECT_FLOAT_EQ(on.anim->CurrentTime(), 0);  // from its start, even when it was still running
}

TEST(Animation, ClipsLoadByResourcePathAndBadFilesAreRefused) {
  TestWorld w;
  // Loaded from the game's own data, since this world is given no other folder. A change to the
  // length of that clip has to be made here too.
  auto fade = AnimationClip::Load("Animations/WhiteFadeOut");
  ASSERT_NE(fade, nullptr) << w.log().Dump();
  EXPECT_EQ(fade->name, "WhiteFadeOut");
  EXPECT_FLOAT_EQ(fade->length, 0.45f);
  EXPECT_EQ(AnimationClip::Load("Animations/Missing"), nullptr);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Missing"));
  // Each clip has one fault, and FromJson has to refuse the whole clip for it: an unknown wrap
  // mode, a vector property without its axis, an unknown property, no keys, a key without a time
  // or value, a number beyond the range of a float such as 1e300, or a value of the wrong JSON
  // type.
  for (const char* bad : {R"({"wrapMode": "Sideways"})", R"({"curves": [{"property": "localPosition", "keys": [[0, 1]]}]})",
                          R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})",
                          R"({"curves": [{"property": "localScale.x", "keys": []}]})",
                          R"({"curves": [{"property": "localScale.x", "keys": [[]]}]})",
                          R"({"curves": [{"component": "Image", "property": "color", "keys": [[0]]}]})",
                          R"({"curves": [{"property": "localScale.x", "keys": [[1e300, 1]]}]})",
                          R"({"length": 1e300})", R"({"wrapMode": 2})",
                          R"({"curves": [{"path": 3, "property": "localScale.x", "keys": [[0, 1]]}]})"}) {
    EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(bad), "Bad"), nullptr) << bad;
  }
  // The message has to name the clip, the key and the value it met, so that someone can find the
  // mistake in a clip file.
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "AnimationClip 'Bad': 'wrapMode' must be a string, got 2")) << w.log().Dump();
  // A curve whose target is missing is skipped with a warning; the rest plays.
  Rig r = MakeRig(w.NewScene(), Clip("Partial", R"({"length": 1, "curves": [
      {"path": "Ghost", "property": "localPosition.x", "keys": [[0, 5]]},
      {"component": "Image", "property": "color.a", "keys": [[0, 5]]},
      {"property": "localPosition.z", "keys": [[0, 3]]}]})"));
  r.anim->Play();
  w.Step();
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Ghost"));
  // A single key acts as a constant, so z is 3 from the first frame on.
  EXPECT_FLOAT_EQ(r.obj->transform.LocalPosition().z, 3);
}

TEST(SpawnEffect, ReplaysOnEveryReEnableAndRestoresOnDisable) {
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* body = s.CreateObject("Body");
  // Scale 2 and alpha 0.8 are chosen to differ from 1. An effect that restored a fixed 1 instead
  // of the object's own values would fail the checks below.
  body->transform.SetLocalScale(Vector3(2, 2, 2));
  auto* probe = body->AddComponent<EventProbe>();
  probe->tint.a = 0.8f;
  auto* fx = body->AddComponent<SpawnEffect>();
  fx->duration = 0.5f;
  fx->fadeComponent = "EventProbe";
  fx->fadeField = "tint";
  // Adding the component has already started the effect and set the scale to 0, before any frame.
  // The duration and fade settings are assigned after that start and still take effect.
  EXPECT_TRUE(fx->IsPlaying());
  EXPECT_FLOAT_EQ(body->transform.LocalScale().x, 0);
  // 15 frames are 0.25 s of the 0.5 s duration.
  w.Step(15);  // half way
  float half = body->transform.LocalScale().x;
  // Even growth would give exactly 1 at half time, so being above it shows that the effect grows
  // faster at first. Alpha runs ahead in the same way, past 0.4 of its 0.8.
  EXPECT_GT(half, 1);
  EXPECT_LT(half, 2);
  EXPECT_GT(probe->tint.a, 0.4f);
  // 35 frames in total, about 0.58 s, which is past the end.
  w.Step(20);
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_FLOAT_EQ(body->transform.LocalScale().x, 2);
  EXPECT_FLOAT_EQ(probe->tint.a, 0.8f);

  fx->SetEnabled(false);
  fx->SetEnabled(true);
  EXPECT_TRUE(fx->IsPlaying());
  EXPECT_FLOAT_EQ(body->transform.LocalScale().x, 0);
  // 5 frames are about 0.08 s, so the effect is cut off early, while scale and alpha are still on
  // their way.
  w.Step(5);
  fx->SetEnabled(false);  // interrupted: back to rest at once
  EXPECT_FLOAT_EQ(body->transform.LocalScale().x, 2);
  EXPECT_FLOAT_EQ(probe->tint.a, 0.8f);
}
}  // namespace
