/*
 * Runs the jump as a sequence of phases inside OnUpdate, told apart by `timepassed`,
 * `secondTimepoint` and the flags. The climb and hover set the body's velocity, while the dive
 * writes its position directly. A landing contact or a time-out disables the component, and
 * OnDisable then hands the state back to Skills and restores gravity and camera. Protection and
 * forward force are restored a second later by FinalThings. After a time-out, a routine also
 * watches for the ground to release the frozen body.
 */
#include "skills/jumping.h"

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_movement.h"
#include "skills/explosion_push.h"
#include "skills/skills.h"
#include "skills/spinning.h"

void Jumping::Describe(Fields& f) {
  ReleaseSkillTouch::Describe(f);
  f.Field("Effect", Effect);
  f.Field("UpwardVelocity", UpwardVelocity);
  f.Field("Height", Height);
  f.Field("maxTime", maxTime);
  f.Field("ExplodeRadius", ExplodeRadius);
  f.Field("ExplodePower", ExplodePower);
  f.Field("ExplodeUpwardForce", ExplodeUpwardForce);
  f.Field("playerRB", playerRB);
  f.Field("anim", anim);
  f.Field("previousPos", previousPos);
  f.Field("currentPos", currentPos);
  f.Field("velocity", velocity);
  f.Field("timepassed", timepassed);
  f.Field("secondTimepoint", secondTimepoint);
  f.Field("SprintingDown", SprintingDown);
  f.Field("once", once);
  f.Field("timeExceed", timeExceed);
  f.Field("ended", ended);
  f.Method("Explode", &Jumping::Explode);
  f.Method("FinalThings", &Jumping::FinalThings);
  f.Routine("CheckTouchingGround", &Jumping::CheckTouchingGround);
}

// Resets all progress, since the same component is enabled again for each jump. PlayerDestructable
// goes false here and comes back in FinalThings, not in OnDisable.
void Jumping::OnEnable() {
  timepassed = 0;
  secondTimepoint = 0;
  SprintingDown = false;
  timeExceed = false;
  ended = false;
  once = true;
  playerRB = GetComponent<RigidBody>();
  anim = GetComponent<Animation>();
  // Found now, so that the end of the skill speaks to this scene's camera and controller even
  // while the scene unloads.
  gameManager_ = Hub::GameManager();
  movement_ = FindObjectOfType<PlayerMovement>();
  camera_ = Hub::FollowCamera();
  skills_ = GetComponent<Skills>();

  if (gameManager_) gameManager_->PlayerDestructable = false;
  transform->SetRotation(Quaternion::Identity());
  if (anim) anim->Play();
  if (AudioManager* audio = Hub::Audio()) audio->PlayJumpEffect();
}

void Jumping::OnUpdate() {
  const float t = Time::DeltaTime();
  timepassed += t;
  // The body is held level for the first two seconds, through the animation and the start of the
  // climb.
  if (timepassed <= 2) transform->SetRotation(Quaternion::Identity());

  RigidBody* rb = playerRB.Get();
  if (!SprintingDown && rb) {
    // Only y is replaced below; the sideways and forward speed are read back each frame and kept.
    velocity = rb->Velocity();
    if (transform->Position().y >= Height) {
      // Hover: the climb eases to a standstill over a second.
      secondTimepoint += t;
      // With UpwardVelocity 20, a quarter of a second into the hover gives 15, and a full second
      // gives 0. The body therefore still rises while it slows, about 10 units above the point
      // where the easing began.
      velocity.y = Mathf::Lerp(UpwardVelocity, 0, secondTimepoint);
      rb->SetVelocity(velocity);
    } else if (timepassed >= 1) {
      // The first second belongs to the jump animation.
      if (once) {
        rb->SetUseGravity(false);
        if (camera_) camera_->SetCameraOnTop(true);
        once = false;
        // `once` guards this block because the force is halved relative to its present value;
        // without it, every climbing frame would halve it again. FinalThings doubles it later.
        if (movement_) movement_->forwardForce *= 0.5f;
      }
      velocity.y = UpwardVelocity;
      rb->SetVelocity(velocity);
    }
  }

  // The gesture is read before the hover time is tested, so two fingers put down too early disarm
  // it, and they must lift before it can start a dive.
  if ((Input::GetKeyDown("j") || PadSouthPressed() || TouchReleaseSkill()) && !SprintingDown && secondTimepoint >= 1 &&
      !ended) {
    StartDive();
  }

  // A dive begun just above takes its first step in this same frame.
  if (SprintingDown) {
    if (!ended) {
      secondTimepoint += t;
      currentPos = transform->Position();
      // The factor 4 makes the drop last a quarter of a second. From a height of 20, after 0.125 s
      // the fraction is 0.5 and y is 10.5.
      currentPos.y = Mathf::Lerp(previousPos.y, 1, secondTimepoint * 4);
      transform->SetPosition(currentPos);
    }
    if (transform->Position().y <= 1.5f) {
      // The box must be back on before the landing, as OnContact needs a ground contact to end the
      // skill. `ended` stops the position writes, leaving the body to the physics.
      if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
      ended = true;
    }
  }

  // With maxTime 5 this is 8 seconds after the start. A dive under way is exempt and ends by its
  // contact instead.
  if (timepassed >= maxTime + 3 && !SprintingDown) {
    // Set before disabling, because OnDisable reads it to choose the time-out path.
    timeExceed = true;
    SetEnabled(false);
  }
}

void Jumping::StartDive() {
  SprintingDown = true;
  previousPos.y = transform->Position().y;
  // The same timer now measures the dive, so the hover time must be cleared or the drop would
  // start part of the way down.
  secondTimepoint = 0;
  // Through everything on the way down.
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (camera_) camera_->SetCameraOnTop(false);
}

// Ground touched outside a dive is ignored, so the contact at take-off does not end the skill.
void Jumping::OnContact(const Contact& contact) {
  if (contact.tag != "Ground" || !SprintingDown) return;
  SprintingDown = false;
  Explode();
  SetEnabled(false);
}

void Jumping::Explode() {
  const Vector3 centre = transform->Position();
  if (AudioManager* audio = Hub::Audio()) audio->PlayJumpDownEffect();
  ExplosionPush::PushAround(centre, ExplodeRadius, ExplodePower, ExplodeUpwardForce);
  if (Effect) {
    SceneObject* burst = Instantiate(Effect.Get(), centre, Quaternion::Identity());
    Destroy(burst, 5);
  }
}

void Jumping::OnDisable() {
  if (Skills* skills = skills_.Get()) {
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->SetSharedMaterial(skills->NormalMaterial);
    // Must come before SetState, which refuses every change while this flag is true.
    skills->ReleasingSkill = false;
    skills->SetState("normal");
  }
  if (RigidBody* rb = playerRB.Get()) rb->SetUseGravity(true);
  if (camera_) camera_->SetCameraOnTop(false);
  Invoke("FinalThings", 1);
  if (timeExceed) {
    // Holds the body's place along z during the fall; CheckTouchingGround lifts this.
    if (RigidBody* rb = playerRB.Get()) rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
    StartRoutine("CheckTouchingGround");
  }
}

void Jumping::FinalThings() {
  // A jump or spin taken within this second keeps its own protection.
  const Spinning* spin = GetComponent<Spinning>();
  // For example, a spin started half a second after landing is still enabled here, so the player
  // stays protected.
  if (gameManager_ && !Enabled() && !(spin && spin->Enabled())) gameManager_->PlayerDestructable = true;
  if (movement_) movement_->forwardForce *= 2;
}

// Looks every 0.1 s for a collider tagged "Ground" or "Obstacle" within 0.6 of the body's
// position, then clears all constraints and ends.
Routine Jumping::CheckTouchingGround() {
  for (;;) {
    for (Collider* c : Physics::OverlapSphere(transform->Position(), 0.6f)) {
      if (!c->gameObject->CompareTag("Ground") && !c->gameObject->CompareTag("Obstacle")) continue;
      if (RigidBody* rb = playerRB.Get()) rb->SetConstraints(RigidbodyConstraints::None);
      co_await Wait::NextFrame();
      StopAllRoutines();
      co_return;
    }
    co_await Wait::Seconds(0.1f);
  }
}
