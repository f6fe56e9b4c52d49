#pragma once
// The skill of the "Buff_Jumping" state. Released, the body plays its jump animation, climbs
// straight up to `Height` with gravity off and hovers there while the camera looks down from
// above. After a second of hovering J (or a pad's south button, or the two-finger gesture) dives: the body drops to the
// ground in a quarter of a second through everything and bursts outwards on landing. Undived, the
// skill times out and the body falls straight down, held in its place along the course, until it
// lands. The player cannot be killed until a second after the skill ends.
#include "platform/core/core.h"
#include "skills/release_skill_touch.h"

class Animation;
class CameraFollow;
class GameManagrer;
class PlayerMovement;
class RigidBody;
class Skills;

class Jumping : public ReleaseSkillTouch {
 public:
  Ref<SceneObject> Effect;  // burst at the landing (template)
  float UpwardVelocity = 20;
  float Height = 10;
  float maxTime = 5;  // the skill times out maxTime + 3 s after it starts, unless diving
  float ExplodeRadius = 5;
  float ExplodePower = 10;
  float ExplodeUpwardForce = 5;
  Ref<RigidBody> playerRB;
  Ref<Animation> anim;
  Vector3 previousPos;  // y: where the dive began
  Vector3 currentPos;
  Vector3 velocity;
  float timepassed = 0;
  float secondTimepoint = 0;  // time hovering, then time diving
  bool SprintingDown = false;
  bool once = true;  // the climb's set-up is still to be done
  bool timeExceed = false;
  bool ended = false;  // the dive has reached the ground's height

  // The landing burst: pushes every body near the player but the player's own.
  void Explode();
  // The end of the protection, a second after the skill ends.
  void FinalThings();
  // After a time-out: frees the body once it is close to the ground or an obstacle.
  Routine CheckTouchingGround();

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnContact(const Contact& contact) override;
  void OnDisable() override;

 private:
  void StartDive();
  Ref<GameManagrer> gameManager_;
  Ref<PlayerMovement> movement_;
  Ref<CameraFollow> camera_;
  Ref<Skills> skills_;
};
