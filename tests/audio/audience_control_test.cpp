#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/audience_control.h"
#include "platform/animation/animation.h"
#include "platform/core/core.h"
#include "support/test_world.h"

namespace {

// Counts the cheers of one figure part: its clip calls Cheered at time 0 and ends at once, so
// every pick starts a cheer.
class CheerCounter : public Component {
 public:
  int cheers = 0;
  void Cheered() { ++cheers; }
  void Describe(Fields& f) override { f.Method("Cheered", &CheerCounter::Cheered); }
};

std::shared_ptr<AnimationClip> CheerClip() {
  return AnimationClip::FromJson(
      nlohmann::json::parse(R"({"length": 0, "wrapMode": "Once", "curves": [],
                                "events": [{"time": 0, "function": "Cheered"}]})"),
      "Cheer");
}

struct Crowd {
  SceneObject* root = nullptr;
  AudienceControl* control = nullptr;
  std::vector<CheerCounter*> bodies, arms;
};

Crowd MakeCrowd(Scene& s, int figures, int rate) {
  Crowd c;
  c.root = s.CreateObject("Crowd");
  c.root->SetActive(false);
  c.control = c.root->AddComponent<AudienceControl>();
  c.control->CheerRate = rate;
  for (int i = 0; i < figures; ++i) {
    SceneObject* fan = s.CreateObject("Fan" + std::to_string(i), &c.root->transform);
    SceneObject* arms = s.CreateObject("Arms", &fan->transform);
    s.CreateObject("Head", &fan->transform);
    for (SceneObject* part : {fan, arms}) {
      Animation* a = part->AddComponent<Animation>();
      a->clip = CheerClip();
      a->playAutomatically = false;
    }
    c.bodies.push_back(fan->AddComponent<CheerCounter>());
    c.arms.push_back(arms->AddComponent<CheerCounter>());
  }
  c.root->SetActive(true);
  return c;
}

int Total(const std::vector<CheerCounter*>& parts) {
  int n = 0;
  for (CheerCounter* p : parts) n += p->cheers;
  return n;
}

// Whole-number waits: any rate of 2 or more picks a figure every frame; a rate of 1 waits 0 or
// 1 s at random; a rate of 0 is taken as the default.
TEST(AudienceControlTest, CheersAtTheWholeNumberPace) {
  struct Case {
    int rate;
    int minCheers, maxCheers;  // over 120 frames
  };
  for (Case c : {Case{5, 118, 122}, Case{2, 118, 122}, Case{0, 118, 122}, Case{1, 2, 12}}) {
    SCOPED_TRACE("CheerRate " + std::to_string(c.rate));
    Random::InitState(7);
    TestWorld w;
    Crowd crowd = MakeCrowd(w.NewScene(), 4, c.rate);
    w.Step(121);
    const int cheers = Total(crowd.bodies);
    EXPECT_GE(cheers, c.minCheers);
    EXPECT_LE(cheers, c.maxCheers);
    EXPECT_EQ(Total(crowd.arms), cheers);  // each figure's first child cheers with it
    for (std::size_t i = 0; i < crowd.bodies.size(); ++i) EXPECT_EQ(crowd.arms[i]->cheers, crowd.bodies[i]->cheers);
    EXPECT_EQ(w.log().Contains(LogLevel::Warning, "CheerRate 0"), c.rate == 0);
  }
}

// A figure picked again while it cheers carries on: the shipped crowd's figures rise to the top
// of their jump and come down smoothly instead of snapping back to the ground.
TEST(AudienceControlTest, ShippedCrowdJumpsThroughWithoutSnappingBack) {
  Random::InitState(7);
  TestWorld w;
  Scene& s = w.NewScene();
  SceneObject* crowd = Instantiate(s.LoadTemplate("Prefabs/Obstacles/Crowd"), Vector3(0, 0, 0), Quaternion::Identity());
  ASSERT_NE(crowd, nullptr);
  std::vector<float> last;
  for (Transform* fan : crowd->transform.Children()) last.push_back(fan->LocalPosition().y);
  ASSERT_GE(last.size(), 2u);
  float highest = 0, steepestDrop = 0;
  for (int frame = 0; frame < 120; ++frame) {
    w.Step();
    for (std::size_t i = 0; i < last.size(); ++i) {
      const float y = crowd->transform.GetChild(static_cast<int>(i))->LocalPosition().y;
      highest = std::max(highest, y);
      steepestDrop = std::max(steepestDrop, last[i] - y);
      last[i] = y;
    }
  }
  EXPECT_GT(highest, 1.3f);         // the top of a jump
  EXPECT_LT(steepestDrop, 0.1f);    // a jump comes down by about 0.04 a frame
}

TEST(AudienceControlTest, EmptyCrowdWarnsOnce) {
  TestWorld w;
  MakeCrowd(w.NewScene(), 0, 5);
  w.Step(30);
  EXPECT_EQ(w.log().Count("AudienceControl: no figures"), 1);
}

}  // namespace
