// Teleporting through a portal pair with real triggers: the player crosses once it has passed
// behind the entrance's plane and comes out of the other portal going on, the teleporter that was
// crossed then waits out its cooldown, and other bodies are dropped beyond the receiver.
#include <gtest/gtest.h>

#include "portal_fixture.h"

namespace {

// Runs frames until the player's z passes `z` (or the frames run out); returns the frames run.
int StepUntilBeyond(PortalPairWorld& p, float z, int most = 300) {
  int n = 0;
  while (p.player->transform.Position().z <= z && n < most) {
    p.world.Step();
    ++n;
  }
  return n;
}

TEST(PortalTeleporterTest, ThePlayerPassingTheEntranceComesOutOfTheOtherPortalGoingOn) {
  PortalPairWorld p;
  p.player->transform.SetPosition({1.5f, 1, 15});
  p.Start();
  p.body->SetVelocity({0, 0, 12});
  StepUntilBeyond(p, 19.5f);
  EXPECT_TRUE(p.A.teleporter->playerIsOverlapping) << "inside the trigger, still on the near side";
  EXPECT_LT(p.player->transform.Position().z, 25.0f);

  // Behind A's plane it is carried to B with its offset and heading.
  int frames = StepUntilBeyond(p, 30);
  const Vector3 out = p.player->transform.Position();
  EXPECT_LT(frames, 30);
  EXPECT_GT(out.z, 60.0f);
  EXPECT_LT(out.z, 61.0f);
  EXPECT_NEAR(out.x, 1.5f, 1e-3f);
  EXPECT_NEAR(p.player->transform.EulerAngles().y, 0, 1e-3f) << "portals half a turn apart: no turn";
  EXPECT_GT(p.body->Velocity().z, 11.0f);
  EXPECT_FLOAT_EQ(p.A.teleporter->timer, p.A.teleporter->limited_time);
  EXPECT_FALSE(p.A.teleporter->playerIsOverlapping);

  // Not sent back: it goes on past B, which never turns it round.
  p.world.StepSeconds(1);
  EXPECT_GT(p.player->transform.Position().z, 70.0f);
  EXPECT_FLOAT_EQ(p.B.teleporter->timer, 0) << "B was never crossed";
}

TEST(PortalTeleporterTest, EqualPortalsTurnThePlayerAndReverseItsOffset) {
  PortalPairWorld p;
  p.B.trigger->transform.SetRotation(p.A.trigger->transform.Rotation());
  p.Start();
  p.player->transform.SetPosition({1, 1.5f, 20.4f});  // 0.4 behind A's plane, 0.5 above its trigger
  p.A.teleporter->playerIsOverlapping = true;
  p.world.Step();
  ExpectNear(p.player->transform.Position(), Vector3{-1, 1.5f, 60 - 0.4f});
  EXPECT_NEAR(p.player->transform.EulerAngles().y, 180, 1e-3f);
}

// Placed by hand, with frames of one physics step each, so every move is seen by the triggers.
TEST(PortalTeleporterTest, APlayerOnTheNearSideStaysAndTheCooldownIgnoresItAfterACrossing) {
  PortalPairWorld p({0, 0, 20}, {0, 0, 60}, false, 0.02f);
  p.Start();
  p.player->transform.SetPosition({0, 1, 19.6f});
  p.world.Step(3);
  EXPECT_TRUE(p.A.teleporter->playerIsOverlapping);
  EXPECT_NEAR(p.player->transform.Position().z, 19.6f, 1e-4f);

  // One step through: moved on the next frame.
  p.player->transform.SetPosition({0, 1, 20.2f});
  p.world.Step();
  EXPECT_NEAR(p.player->transform.Position().z, 60.2f, 1e-3f);

  // Back behind A's plane at once: A ignores it for 1.5 s, then carries it again.
  p.world.Step();
  p.player->transform.SetPosition({0, 1, 20.2f});
  p.world.StepSeconds(1.3f);
  EXPECT_NEAR(p.player->transform.Position().z, 20.2f, 1e-3f);
  EXPECT_TRUE(p.A.teleporter->playerIsOverlapping) << "entries still count during the cooldown";
  p.world.StepSeconds(0.4f);
  EXPECT_NEAR(p.player->transform.Position().z, 60.2f, 1e-3f);
}

TEST(PortalTeleporterTest, OtherBodiesAreDroppedBeyondTheReceiverWithAPushAndNotCaughtAgain) {
  PortalPairWorld p;
  SceneObject* crate = p.world.scene().CreateObject("Crate", &p.root->transform);
  crate->SetTag("Obstacle");
  crate->transform.SetPosition({2, 1, 17});
  auto* rb = crate->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  crate->AddComponent<BoxCollider>();
  SceneObject* marker = p.world.scene().CreateObject("Marker", &p.root->transform);  // no body: moved only
  marker->transform.SetPosition({0, 9, 0});
  p.Start();
  rb->SetVelocity({0, 0, 6});
  for (int i = 0; i < 60 && crate->transform.Position().z < 30; ++i) p.world.Step();
  const Vector3 dropped = crate->transform.Position();
  EXPECT_NEAR(dropped.x, 0, 0.2f) << "at the receiver, not at its own offset";
  EXPECT_GT(dropped.z, 61.9f);
  p.world.Step(2);
  EXPECT_NEAR(rb->Velocity().z, 6 + 30 * 0.02f, 1e-3f) << "pushed on along z for one step";
  // It lies outside B's trigger and drifts on: B never sends it back.
  p.world.StepSeconds(1);
  EXPECT_GT(crate->transform.Position().z, dropped.z);
  EXPECT_FALSE(p.A.teleporter->playerIsOverlapping);

  p.A.teleporter->ObjectTeleport(*marker);
  ExpectNear(marker->transform.Position(), p.B.trigger->transform.Position() + Vector3{0, 0, 2});
}

}  // namespace
