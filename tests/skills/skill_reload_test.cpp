// A death or a restart in the middle of a skill, on the shipped courses: the level that loads again
// starts clean (no bullets, the body at its size and weight with gravity, the skill state normal,
// the camera behind the player, the player mortal).
#include <gtest/gtest.h>

#include "hud/game_ui.h"
#include "obstacles/instantiatingobstacles.h"
#include "skills/skill_course.h"

namespace {

struct Case {
  const char* scene;
  const char* state;
  float into;  // seconds into the skill when the run ends
  bool death;  // else the pause menu's restart
};

SceneObject* Player() { return SceneObject::FindWithTag("Player"); }

// Where the course's first pick-up of a buff stands, as the obstacle registry recorded it.
Vector3 FirstPickUp(const std::string& state) {
  const std::string group = state.substr(5) + "Buffs";  // "Buff_Jumping" -> "JumpingBuffs"
  for (const auto& r : FindObjectOfType<Instantiatingobstacles>()->obstacleData) {
    if (r.name == group) return r.position;
  }
  ADD_FAILURE() << "no " << group;
  return {};
}

TEST(SkillReloadTest, ALevelEndedInTheMiddleOfASkillLoadsAgainClean) {
  const Case cases[] = {{"Normal6", "Buff_Jumping", 3, true},
                        {"Normal6", "Buff_Jumping", 3, false},
                        {"Normal7", "Buff_Shooting", 0.3f, true},
                        {"Normal8", "Buff_Spinning", 2, true},
                        {"Normal8", "Buff_Spinning", 6, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.scene) + " " + k.state + (k.death ? ", death" : ", restart"));
    TestWorld w;
    ScriptedInput& input = InstallScriptedInput(w.engine());
    ASSERT_TRUE(w.Load(k.scene));
    input.PressKey("j");
    w.StepSeconds(0.6f);
    input.ReleaseKey("j");
    w.Step(6);
    const Vector3 pickUp = FirstPickUp(k.state);
    Player()->transform.SetPosition({pickUp.x, 0.5f, pickUp.z - 1.5f});
    w.Step(6);
    Skills* skills = Player()->GetComponent<Skills>();
    ASSERT_EQ(skills->CurrentState, k.state);
    input.PressKey("j");
    w.Step(6);
    input.ReleaseKey("j");
    if (std::string(k.state) == "Buff_Shooting") {
      w.Step(6);
      input.PressKey("j");  // a second bullet in flight
      w.Step(1);
      input.ReleaseKey("j");
      ASSERT_EQ(SkillCourse::CountTagged("Bullet"), 2);
    }
    w.StepSeconds(k.into);
    if (k.death) Player()->GetComponent<PlayerCollision>()->PlayerDeath();
    else FindObjectOfType<GameUI>(true)->Restart();
    const int loads = w.log().Count("We are now playing level");
    w.StepSeconds(2.5f);
    ASSERT_EQ(w.log().Count("We are now playing level"), loads + 1) << "loaded again";
    w.Step(2);

    SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    const RigidBody* rb = player->GetComponent<RigidBody>();
    EXPECT_EQ(SkillCourse::CountTagged("Bullet"), 0);
    EXPECT_EQ(player->GetComponent<Skills>()->CurrentState, "normal");
    EXPECT_FALSE(player->GetComponent<Skills>()->ReleasingSkill);
    for (const Component* skill : {static_cast<const Component*>(player->GetComponent<Jumping>()),
                                   static_cast<const Component*>(player->GetComponent<Shooting>()),
                                   static_cast<const Component*>(player->GetComponent<Spinning>())}) {
      EXPECT_FALSE(skill->Enabled()) << skill->TypeName();
    }
    EXPECT_EQ(player->transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(rb->Mass(), 1);
    EXPECT_TRUE(rb->UseGravity());
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(player->GetComponent<MeshRenderer>()->SharedMaterial(), player->GetComponent<Skills>()->NormalMaterial);
    const CameraFollow* camera = FindObjectOfType<CameraFollow>();
    EXPECT_EQ(camera->cameraOnTop, 0);
    EXPECT_EQ(camera->cameraWidened, 0);
    EXPECT_TRUE(FindObjectOfType<GameManagrer>()->PlayerDestructable);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  }
}

}  // namespace
