// The mouse-look sandbox's components through the engine with scripted input: the mouse look,
// the walker going where its look faces and firing with J, and the smoothed follower.
#include <gtest/gtest.h>

#include "camera/look_at_cursor.h"
#include "camera/m_camera_follow.h"
#include "camera/multiplayer_movement.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "skills/m_shooting.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Compares component by component, so a failure names the axis that is off. The default tolerance
// of 0.001 absorbs float rounding in the rotations.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The sandbox's layout: a parent holding the walker body and its sibling camera holder.
struct Sandbox {
  // Everything under the root is wired while the root is inactive, so RotateX, the gun's Bullet
  // and the holder's 20 degree pitch are in place before the components wake. Activating earlier
  // would let them start with default values.
  Sandbox() : input(InstallScriptedInput(w.engine())) {
    Scene& s = w.NewScene("Sandbox");
    SceneObject* root = s.CreateObject("Players");
    root->SetActive(false);
    body = s.CreateObject("Player", &root->transform);
    body->SetTag("Player");
    body->transform.SetPosition({0, 1, 0});
    rb = body->AddComponent<RigidBody>();
    body->AddComponent<BoxCollider>();
    bodyLook = body->AddComponent<LookAtCursor>();
    bodyLook->RotateX = false;
    gun = body->AddComponent<M_Shooting>();
    gun->ShootingForce = 300;
    bullet = s.CreateObject("Bullet");
    // The template bullet sits outside the root and is active from the start. Height 100 without
    // gravity keeps it clear of the walker for the whole test.
    bullet->transform.SetPosition({0, 100, 0});
    bullet->AddComponent<RigidBody>()->SetUseGravity(false);
    gun->Bullet = bullet;
    walker = body->AddComponent<MultiplayerMovement>();
    SceneObject* holder = s.CreateObject("CameraHolder", &root->transform);
    holder->transform.SetEulerAngles({20, 0, 0});
    cameraLook = holder->AddComponent<LookAtCursor>();
    root->SetActive(true);
    w.Step();
  }
  // Must stay declared before input: members are initialized in declaration order, and input is
  // bound through w.engine().
  TestWorld w;
  ScriptedInput& input;
  SceneObject* body = nullptr;
  RigidBody* rb = nullptr;
  LookAtCursor* bodyLook = nullptr;
  LookAtCursor* cameraLook = nullptr;
  M_Shooting* gun = nullptr;
  SceneObject* bullet = nullptr;
  MultiplayerMovement* walker = nullptr;
};

TEST(SandboxTest, MouseLookTurnsWithTheMouseAndHoldsTheCursorWhileEnabled) {
  Sandbox b;
  EXPECT_FALSE(Input::CursorVisible());
  EXPECT_EQ(Input::CursorLock(), CursorLockMode::Locked);
  EXPECT_NEAR(b.cameraLook->Ang.x, 20, 1e-3f) << "starts from the object's angles";
  // Moving the mouse up lowers the pitch: the holder goes from 20 to 20 - 2 * 10 = 0, while the
  // yaw goes from 0 to 3 * 10 = 30.
  b.input.MouseDelta(30, 20);  // axes 3 and 2 at 10 degrees each
  b.w.Step();
  EXPECT_NEAR(b.cameraLook->Ang.y, 30, 1e-3f);
  EXPECT_NEAR(b.cameraLook->Ang.x, 0, 1e-3f);
  EXPECT_NEAR(b.bodyLook->Ang.y, 30, 1e-3f);
  EXPECT_NEAR(b.bodyLook->Ang.x, 0, 1e-3f) << "without RotateX only the yaw follows";
  ExpectNear(b.cameraLook->transform->EulerAngles(), {0, 30, 0});

  // The pitch was left at 0 by the first move, so 60 units at 10 degrees give -600. Ang keeps the
  // raw sum instead of wrapping it into one turn.
  b.input.MouseDelta(0, 600);  // 60 units of pitch: no limit
  b.w.Step();
  EXPECT_NEAR(b.cameraLook->Ang.x, -600, 1e-2f);
  // Disabling one look is enough to free the cursor, even though the camera holder's look is still
  // enabled.
  b.bodyLook->SetEnabled(false);
  EXPECT_TRUE(Input::CursorVisible());
  EXPECT_EQ(Input::CursorLock(), CursorLockMode::None);
}

TEST(SandboxTest, TheWalkerGoesWhereItsLookFacesAtForceTimesFrameTime) {
  Sandbox b;
  b.input.MouseDelta(90, 0);  // a quarter turn: facing +x
  b.w.Step();
  b.input.PressKey("w");
  b.w.Step(20);
  const Vector3 v = b.rb->Velocity();
  // The bound is 80 percent of 500 / 60, about 6.67 units per second, which leaves room for a
  // speed that has not quite settled after 20 frames.
  EXPECT_GT(v.x, 0.8f * 500 / 60) << "forward is now +x";
  EXPECT_NEAR(v.z, 0, 0.5f);
  b.input.ReleaseKey("w");
  b.input.PressKey("d");  // right of +x is -z
  b.w.Step(20);
  EXPECT_LT(b.rb->Velocity().z, -0.8f * 500 / 60);
  // The speed along +x from the W phase has to die away within the same 20 frames, so releasing a
  // key must not leave the walker drifting.
  EXPECT_NEAR(b.rb->Velocity().x, 0, 0.5f);
}

TEST(SandboxTest, JFiresABulletFromTheBodyWhereTheCameraHolderLooks) {
  Sandbox b;
  b.input.MouseDelta(90, 0);
  b.w.Step();
  b.input.Tap("j");
  b.w.Step(3);
  const Vector3 aim = MultiplayerMovement::AimDirection(*b.cameraLook);
  // The pitch of 20 is the holder's starting angle, untouched by a purely horizontal move; the yaw
  // of 90 comes from the mouse.
  ExpectNear(aim, (Quaternion::Euler(20, 90, 0) * Vector3::Forward()));
  SceneObject* shot = nullptr;
  // The shot is a separate object at the scene root whose name still contains "Bullet", so the
  // template itself has to be excluded by pointer.
  for (Transform* r : b.w.scene().Roots())
    if (r->Owner() != b.bullet && r->Owner()->Name().find("Bullet") != std::string::npos) shot = r->Owner();
  ASSERT_NE(shot, nullptr) << "J fired";
  const Vector3 v = shot->GetComponent<RigidBody>()->Velocity();
  // A resting bullet has no direction to compare, so the test stops here before normalizing a
  // near-zero velocity.
  ASSERT_GT(v.Magnitude(), 0.1f);
  ExpectNear(v.Normalized(), aim, 1e-2f);
  EXPECT_TRUE(b.w.log().Contains(LogLevel::Info, "Shooting towards"));
}

TEST(SandboxTest, TheFollowerCoversItsRoughnessOfTheWayClampedOnce) {
  struct Case {
    float roughness;
    float covered;  // of the way to player + offset after one frame
  } cases[] = {{1, 1}, {0, 0}, {0.5f, 0.5f}, {2, 1}, {-1, 0}};
  // Each roughness gets its own world, so the camera starts from the origin and no earlier player
  // carries the tag.
  for (const Case& k : cases) {
    SCOPED_TRACE("roughness " + std::to_string(k.roughness));
    TestWorld w;
    Scene& s = w.NewScene("Follow");
    SceneObject* player = s.CreateObject("Body");
    player->SetTag("Player");
    player->transform.SetPosition({4, 0, 10});
    auto* follow = s.CreateObject("Camera")->AddComponent<M_CameraFollow>();
    follow->offset = {0, 2, -6};
    follow->Roughness = k.roughness;
    w.Step();
    EXPECT_GE(follow->Roughness, 0);
    EXPECT_LE(follow->Roughness, 1);
    // The target is (4, 0, 10) + (0, 2, -6) = (4, 2, 4). Starting from the origin, a roughness of
    // 0.5 lands on (2, 1, 2) after one frame; 2 is pulled down to 1 and reaches the target, and -1
    // is raised to 0 and stays put.
    ExpectNear(follow->transform->Position(), Vector3{4, 2, 4} * k.covered);
  }
}

}  // namespace
