// Every clip in data/Animations played through on a stand-in of the object it animates, and asked
// for again every frame as the crowd asks for its cheers: it runs once to its end, lands on the
// pose of its last keys and calls each of its events once, in time order. A looping clip closes on
// itself and keeps playing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/animation/animation.h"
#include "platform/animation/field_channel.h"
#include "platform/core/core.h"
#include "support/test_world.h"

namespace {

std::vector<std::shared_ptr<AnimationClip>> ShippedClips() {
  std::vector<std::string> paths;
  const std::string suffix = ".anim.json";
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data/Animations")) {
    const std::string file = e.path().filename().string();
    if (file.ends_with(suffix)) paths.push_back("Animations/" + file.substr(0, file.size() - suffix.size()));
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (const std::string& p : paths) {
    out.push_back(AnimationClip::Load(p));
    EXPECT_NE(out.back(), nullptr) << p;
  }
  return out;
}

// Publishes every event name of the shipped clips and records the calls with their frame.
class ClipEventRecorder : public Component {
 public:
  static inline std::vector<std::string> names;  // set before the type's methods are first looked up
  std::vector<std::pair<std::string, std::int64_t>> calls;
  void Describe(Fields& f) override {
    if (!f.WantsMethods()) return;
    for (const std::string& n : names) {
      f.AddMethod(n.c_str(), [n](Component& c, const Value&) {
        static_cast<ClipEventRecorder&>(c).calls.emplace_back(n, Time::FrameCount());
      });
    }
  }
};

float Axis(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The animated object with every child and component the clip's curves name.
SceneObject* StandIn(Scene& s, const AnimationClip& clip) {
  SceneObject* root = s.CreateObject(clip.name);
  root->AddComponent<ClipEventRecorder>();
  for (const ClipCurve& c : clip.curves) {
    Transform* t = &root->transform;
    std::string rest = c.path;
    while (!rest.empty()) {
      const std::size_t slash = rest.find('/');
      const std::string part = rest.substr(0, slash);
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
      Transform* child = t->Find(part);
      t = child ? child : &s.CreateObject(part, t)->transform;
    }
    if (c.kind == ClipCurve::Kind::Field && !t->Owner()->GetComponent(c.component)) {
      EXPECT_NE(t->Owner()->AddComponent(c.component), nullptr) << c.component;
    }
  }
  return root;
}

TEST(ShippedClips, PlayThroughOnceToTheirLastKeysAndEvents) {
  const auto clips = [] {
    TestWorld loader;
    return ShippedClips();
  }();
  EXPECT_GE(clips.size(), 6u);
  for (const auto& clip : clips) {
    if (!clip) continue;
    for (const ClipEvent& e : clip->events) ClipEventRecorder::names.push_back(e.function);
  }
  for (const auto& clip : clips) {
    if (!clip) continue;
    SCOPED_TRACE(clip->name);
    if (clip->wrapMode == WrapMode::Loop) {
      // A loop closes on itself (no jump at the seam) and keeps playing.
      for (const ClipCurve& c : clip->curves) {
        const float seam = c.curve.Evaluate(clip->length) - c.curve.Evaluate(0);
        EXPECT_NEAR(c.kind == ClipCurve::Kind::LocalEuler ? std::remainder(seam, 360.0f) : seam, 0, 1e-3) << c.path;
      }
      EXPECT_TRUE(clip->events.empty()) << "events of a loop would need their own check here";
      TestWorld w;
      Scene& s = w.NewScene();
      auto* anim = StandIn(s, *clip)->AddComponent<Animation>();
      anim->clip = clip;
      w.StepSeconds(clip->length * 2.5f);
      EXPECT_TRUE(anim->IsPlaying());
      continue;
    }
    ASSERT_EQ(clip->wrapMode, WrapMode::Once) << "a clip of this wrap mode needs its own end check here";
    TestWorld w;
    Scene& s = w.NewScene();
    SceneObject* root = StandIn(s, *clip);
    auto* anim = root->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->clip = clip;
    const std::int64_t firstFrame = Time::FrameCount() + 1;  // the advance at clip time 0
    const int frames = static_cast<int>(std::ceil(clip->length * 60)) + 1;
    for (int i = 0; i < frames + 30; ++i) {
      if (i < frames) anim->Play();
      w.Step();
      if (i == frames - 2) {
        EXPECT_TRUE(anim->IsPlaying()) << "ended early";
      }
    }
    EXPECT_FALSE(anim->IsPlaying());

    for (const ClipCurve& c : clip->curves) {
      SCOPED_TRACE("'" + c.path + "' " + c.component + " " + c.field + " axis " + std::to_string(c.axis));
      Transform* t = c.path.empty() ? &root->transform : root->transform.Find(c.path);
      ASSERT_NE(t, nullptr);
      const float last = c.curve.Evaluate(clip->length);
      switch (c.kind) {
        case ClipCurve::Kind::LocalPosition: EXPECT_NEAR(Axis(t->LocalPosition(), c.axis), last, 1e-4); break;
        case ClipCurve::Kind::LocalScale: EXPECT_NEAR(Axis(t->LocalScale(), c.axis), last, 1e-4); break;
        case ClipCurve::Kind::LocalEuler: {
          const float diff = std::remainder(Axis(t->LocalEulerAngles(), c.axis) - last, 360.0f);
          EXPECT_NEAR(diff, 0, 1e-2);
          break;
        }
        case ClipCurve::Kind::Active: EXPECT_EQ(t->Owner()->ActiveSelf(), last > 0.5f); break;
        case ClipCurve::Kind::Field: {
          std::string error;
          FieldChannel channel = FieldChannel::Find(*t->Owner(), c.component, c.field, c.axis, error);
          ASSERT_TRUE(channel.Valid()) << error;
          EXPECT_NEAR(channel.Get(), last, 1e-4);
          break;
        }
      }
    }

    const auto& calls = root->GetComponent<ClipEventRecorder>()->calls;
    ASSERT_EQ(calls.size(), clip->events.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const ClipEvent& e = clip->events[i];
      EXPECT_EQ(calls[i].first, e.function);
      EXPECT_NEAR(static_cast<double>(calls[i].second - firstFrame), e.time * 60.0, 1.0) << e.function;
    }
  }
}

}  // namespace
