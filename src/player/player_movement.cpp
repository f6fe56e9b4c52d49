/*
 * Drives the player body through a run, one physics step at a time. Steps first wait for the start
 * signal; after that the level's category code picks normal or space movement. Normal movement
 * also watches the height, and a body out of bounds either restarts the level or, with canRespawn,
 * goes through a timed respawn. That respawn is a chain of delayed calls: Respawn moves the body
 * back and starts the blink, and ReturnNormalFromRespawn undoes its temporary state. OnStart must
 * have run first, since it supplies the body, the keys, the signed thrust and the return position.
 */
#include "player/player_movement.h"

#include "ads/advertise_manager.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/records.h"
#include "hud/game_ui.h"
#include "obstacles/npc_cube.h"
#include "platform/input/input.h"
#include "platform/math/strings.h"
#include "platform/paths/bezier_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"


void PlayerMovement::Describe(Fields& f) {
  f.Field("forwardForce", forwardForce);
  f.Field("sideForce", sideForce);
  f.Field("flyForce", flyForce);
  f.Field("Chapter1EnableFly", Chapter1EnableFly);
  f.Field("falloutThreshold", falloutThreshold);
  f.Field("flyThreshold", flyThreshold);
  f.Field("downwardForce", downwardForce);
  f.Field("respawnDelay", respawnDelay);
  f.Field("respawnRestoreTime", respawnRestoreTime);
  f.Field("reversed", reversed);
  f.Field("LimitVelocity", LimitVelocity);
  f.Field("VelocityLimit", VelocityLimit);
  f.Field("ForwardKey", ForwardKey);
  f.Field("LeftKey", LeftKey);
  f.Field("RightKey", RightKey);
  f.Field("UpKey", UpKey);
  f.Field("levelcategroycode", levelcategroycode);
  f.Field("GameStarted", GameStarted);
  f.Field("canRespawn", canRespawn);
  f.Field("respawned", respawned);
  f.Field("last_pos", last_pos);
  f.Field("forward_index", forward_index);
  f.Field("CountDown", CountDown);
  f.Field("UseMouseInsteadOfTouch", UseMouseInsteadOfTouch);
  f.Method("StartingGame", &PlayerMovement::StartingGame);
  f.Method("Respawn", &PlayerMovement::Respawn);
  f.Method("ReturnNormalFromRespawn", &PlayerMovement::ReturnNormalFromRespawn);
  f.Method("UpdateDeathStats", &PlayerMovement::UpdateDeathStats);
  f.Routine("Splink", &PlayerMovement::Splink);
}

void PlayerMovement::OnStart() {
  levelmanager = Hub::OnGameManager<LevelManager>();
  // With -1 no movement branch matches, so each step after the start logs an error and adds no
  // thrust.
  levelcategroycode = levelmanager ? levelmanager->LevelCategoryCode : -1;
  rb = GetComponent<RigidBody>();
  if (rb) rb->SetUseGravity(true);
  else Log::Error("PlayerMovement: the player body has no RigidBody");
  // Taken before any blink can clear the renderer's material, because ShowDefaultMaterial puts
  // this one back.
  if (auto* mr = GetComponent<MeshRenderer>()) defaultMaterial = mr->SharedMaterial();
  advertiseManager = Hub::OnGameManager<AdvertiseManager>();

  // Bindings are read once here, so a key rebound during the level has no effect on this component
  // until its next start.
  ForwardKey = ToLower(PrefKeys::ForwardKey.Get("w"));
  LeftKey = ToLower(PrefKeys::LeftKey.Get("a"));
  RightKey = ToLower(PrefKeys::RightKey.Get("d"));
  UpKey = ToLower(PrefKeys::FlyKey.Get("k"));
  screen_width = Input::ScreenWidth();
  screen_height = Input::ScreenHeight();
  middle_point = Vector2(screen_width * 0.5f, screen_height * 0.5f);

  // The signs must flip before forward_index copies the force below: a forwardForce of 1000 then
  // gives a thrust of -1000.
  if (reversed) {
    forwardForce = -forwardForce;
    sideForce = -sideForce;
  }
  if (levelmanager && levelmanager->IsCurved() && !FindObjectOfType<BezierPath>()) {
    Log::Error("This level is set to be curved, but there is no path in the scene!");
  }
  forward_index = forwardForce;
  // Respawn returns the body here; despite its name, it is not updated as the body moves on.
  last_pos = transform->Position();
}

void PlayerMovement::OnPhysicsStep() {
  // Half a second by default, during which a held start key or touch is ignored.
  if (CountDown >= 0) CountDown -= Time::DeltaTime();

  if (!GameStarted) {
    const bool advertShown = advertiseManager && advertiseManager->BlocksStart();
    const bool startHeld = Input::GetKey("j") || Input::TouchCount() > 0 || Input::GetPadButton(PadButton::A);
    // Tests for held input, not a fresh press, so a finger already down starts the game as soon as
    // the countdown has run out and no advert blocks it. The same step then goes on to move the
    // body.
    if (!advertShown && startHeld && CountDown <= 0) StartingGame();
    if (!GameStarted) return;
  }

  // Codes 2 and 3 get forward thrust alone; codes 0 and 1 add the downward force, the height check
  // and the optional speed limit.
  if (levelcategroycode == 2 || levelcategroycode == 3) {
    SpaceMovementStep();
  } else if (levelcategroycode == 0 || levelcategroycode == 1) {
    NormalMovement();
    if (LimitVelocity && rb) {
      const Vector3 v = rb->Velocity();
      // Limits z in both directions, so reversed runs are held too: with a limit of 100, -130
      // becomes -100. Sideways and vertical speed stay as they are.
      rb->SetVelocity(Vector3(v.x, v.y, Mathf::Clamp(v.z, -VelocityLimit, VelocityLimit)));
    }
  } else {
    Log::Error("Unknown level categroy!Please check it and re-run the scene!");
  }
}

// Sets the flag that lets the physics step past its waiting part, then tells the game manager, the
// HUD and the NPC cube, skipping whichever is absent.
void PlayerMovement::StartingGame() {
  GameStarted = true;
  if (GameManagrer* gm = Hub::GameManager()) gm->GameStart();
  if (GameUI* hud = Hub::Hud()) hud->StartGame();
  if (NPC_cube* npc = FindObjectOfType<NPC_cube>()) npc->GameStarted();
}

void PlayerMovement::NormalMovement() {
  if (!rb) return;
  const float dt = Time::DeltaTime();
  const bool easy = PrefKeys::DifficultyRawdata.Get(1) == 0;
  // Holding the forward key gives half as much thrust again, but on normal courses only at
  // difficulty 0. SpaceMovementStep gives it at every difficulty.
  const Vector3 direction = Input::GetKey(ForwardKey) && easy ? Vector3(0, 0, 1.5f) : Vector3(0, 0, 1);
  // Force grows with mass, so the push per unit of mass stays the same. With forward_index 1000, a
  // 0.02 s step and mass 2 it is 40, or 60 with the key held.
  rb->AddForce(direction * forward_index * dt * rb->Mass(), ForceMode::Force);
  rb->AddForce(Vector3(0, -1, 0) * downwardForce * dt * rb->Mass(), ForceMode::Force);
  if (Input::GetKey("escape")) {
    if (GameUI* hud = Hub::Hud()) hud->GamePaused();
  }

  const float y = transform->Position().y;
  const bool chapter1 = levelmanager && levelmanager->LevelChapter == 1;
  // Both limits are inclusive: by default y = -0.5 is already a fall. The upper limit counts only
  // in chapter 1 and only while flying is not enabled there.
  const bool outOfBounds = y <= -falloutThreshold || (y >= flyThreshold && chapter1 && !Chapter1EnableFly);
  if (!outOfBounds) return;
  if (!canRespawn) {
    // Switched off first, or the body, still out of bounds, would ask for another restart on the
    // next step.
    SetEnabled(false);
    if (GameUI* hud = Hub::Hud()) hud->SetEnabled(false);
    GameManagrer* gm = Hub::GameManager();
    // Decided before the restart, which ends the run itself: a fall after a win (the body keeps
    // its thrust past the end line) or during a restart is not a death.
    const bool runWasOver = gm && gm->GameHasEnded;
    if (gm) gm->Restart();
    if (!runWasOver) UpdateDeathStats();
  } else if (!respawned) {
    // The name must match the one registered in Describe.
    Invoke("Respawn", respawnDelay);
    // Means that a respawn is pending, not done. The body stays out of bounds during the delay,
    // and without this flag each step would queue another call; Respawn clears it.
    respawned = true;
  }
}

void PlayerMovement::SpaceMovementStep() {
  if (!rb) return;
  const Vector3 direction = Input::GetKey(ForwardKey) ? Vector3(0, 0, 1.5f) : Vector3(0, 0, 1);
  rb->AddForce(direction * forward_index * Time::DeltaTime() * rb->Mass(), ForceMode::Force);
  if (Input::GetKey("escape")) {
    if (GameUI* hud = Hub::Hud()) hud->GamePaused();
  }
}

// Begins the recovery phase. The collider is switched off while gravity stays on, so the Y
// position is frozen to keep the body from dropping. Forward thrust is not suspended, so the body
// moves on from last_pos during this phase.
void PlayerMovement::Respawn() {
  transform->SetPosition(last_pos);
  if (rb) {
    rb->SetVelocity(Vector3(0, 0, 0));
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
  }
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  Invoke("ReturnNormalFromRespawn", respawnRestoreTime);
  respawned = false;
  // EndBlinking restores the material only while this is set, so it goes up together with the
  // routine.
  blinking_ = true;
  StartRoutine("Splink");
}

// Lifts all constraints, not only the frozen Y, and gives the collider back. The routines are
// stopped before the material is restored; otherwise a running blink could hide the body again.
void PlayerMovement::ReturnNormalFromRespawn() {
  if (rb) rb->SetConstraints(RigidbodyConstraints::None);
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
  StopAllRoutines();
  EndBlinking();
}

void PlayerMovement::OnDisable() {
  // Deactivating the body stops the blink too; disabling only this component does not.
  if (!gameObject->ActiveInHierarchy()) EndBlinking();
}

void PlayerMovement::EndBlinking() {
  // The blink may have been stopped in its undrawn half.
  if (!blinking_) return;
  blinking_ = false;
  ShowDefaultMaterial();
}

void PlayerMovement::ShowDefaultMaterial() {
  if (auto* mr = GetComponent<MeshRenderer>()) mr->SetSharedMaterial(defaultMaterial);
}

void PlayerMovement::UpdateDeathStats() {
  Records::CountDeath(levelmanager ? levelmanager->LevelChapter : 0, levelmanager ? levelmanager->LevelNumber : 0);
}

// One round lasts 0.25 s and ends by starting the next, so a recovery of 1 s shows about four
// blinks. It has no end of its own: ReturnNormalFromRespawn or deactivating the body stops it.
Routine PlayerMovement::Splink() {
  // Blinks by drawing nothing for a moment.
  if (auto* mr = GetComponent<MeshRenderer>()) mr->SetSharedMaterial(nullptr);
  co_await Wait::Seconds(0.1f);
  ShowDefaultMaterial();
  co_await Wait::Seconds(0.15f);
  StartRoutine("Splink");
}

// The held mouse button wins over touches when it is enabled, and two or more touches count as
// none. On a screen 1000 high the middle is 500 and the limit 400, so a position above y = 900
// does not steer sideways. The vertical mode has no such band. A position exactly on the middle
// gives -1.
int PlayerMovement::GetTouchOperation(const std::string& mode) {
  Vector2 position;
  if (UseMouseInsteadOfTouch && Input::GetMouseButton(0)) {
    position = Input::MousePosition();
  } else if (Input::TouchCount() == 1) {
    position = Input::GetTouch(0).position;
  } else {
    return 0;
  }
  const float offset = position.y - middle_point.y;
  const float limit = (screen_height - middle_point.y) * 0.8f;
  Log::Info(std::to_string(offset) + " " + std::to_string(limit));
  if (mode == "horizantal") {
    if (offset > limit) return 0;
    return position.x > middle_point.x ? 1 : -1;
  }
  if (mode == "vertical") return position.y > middle_point.y ? 1 : -1;
  return 0;
}
