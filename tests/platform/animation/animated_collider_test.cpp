// A collider without a body, moved by an animation clip, pushes a box resting on it: clips write
// transforms through their setters, and physics follows such writes before its next step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

namespace {
TEST(AnimatedCollider, PlatformLiftedByAClipCarriesTheBoxOnIt) {
  TestWorld w({}, 0.02f);
  Scene& s = w.NewScene();
  SceneObject* platform = s.CreateObject("Lift");
  platform->transform.SetLocalScale({4, 1, 4});
  platform->AddComponent<BoxCollider>();
  SceneObject* box = s.CreateObject("Box");
  box->transform.SetPosition({0, 1, 0});
  box->AddComponent<BoxCollider>();
  box->AddComponent<RigidBody>();
  w.Step(100);  // settle on the still platform
  ASSERT_NEAR(box->transform.Position().y, 1.0f, 0.05f);

  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"length": 1, "wrapMode": "ClampForever",
      "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]},
                 {"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 0.5]]}]})"),
                                      "Lift");
  ASSERT_NE(clip, nullptr);
  auto* anim = platform->AddComponent<Animation>();
  anim->clip = clip;
  anim->Play();
  w.Step(75);  // one second of the clip, then a little more at rest
  EXPECT_NEAR(platform->transform.Position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(box->transform.Position().y, 2.0f, 0.1f) << "lifted a unit with the platform";
  EXPECT_GT(box->transform.Position().x, 0.2f) << "carried sideways by friction";
}
}  // namespace
