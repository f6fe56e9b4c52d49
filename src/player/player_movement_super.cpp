/*
 * Turns steering input into forces on the player's rigid body. SelfInitiate runs first, because it
 * fills the settings and references that every later step reads. An instance with IsSelfDestroy
 * set then acts as a launcher: it picks a controller class by mode name and adds it to the same
 * object. Once the game has started, each update runs one control pass: side forces first, then
 * the vertical or forward force that the level category calls for, and last the speed clamp. The
 * virtual input queries are what a derived controller supplies.
 */
#include "player/player_movement_super.h"

#include "audio/audio_manager.h"
#include "core/device_manager.h"
#include "core/game_managrer.h"
#include "core/game_time.h"
#include "core/hub.h"
#include "core/level_manager.h"
#include "core/level_slots.h"
#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "player/player_movement.h"
#include "player/player_movement_mobile_gyro.h"
#include "player/player_movement_mobile_touch.h"
#include "player/player_movement_pc_keyboard.h"


void PlayerMovementSuper::Describe(Fields& f) {
  f.Field("IsPlayerVelocityLimited", IsPlayerVelocityLimited);
  f.Field("VelocityLimit", VelocityLimit);
  f.Field("SideForce", SideForce);
  f.Field("AcceleratingForce", AcceleratingForce);
  f.Field("FlyForce", FlyForce);
  f.Field("IsSelfDestroy", IsSelfDestroy);
  f.Field("IsUsingOldForceConfig", IsUsingOldForceConfig);
  f.Field("EnableInputDebug", EnableInputDebug);
  f.Field("DebugInputMode", DebugInputMode);
  f.Field("difficulty", difficulty);
  f.Field("sensitivity", sensitivity);
  f.Field("levelCatageryCode", levelCatageryCode);
  f.Field("player", player);
  f.Field("IsPhone", IsPhone);
}

void PlayerMovementSuper::OnStart() {
  DeviceManager* device = Hub::OnGameManager<DeviceManager>();
  IsPhone = device ? device->IsPhone : false;
  SelfInitiate();
  if (IsSelfDestroy) {
    AddMovementComponent();
    if (PlayerMovementSuper* first = gameObject->GetComponent<PlayerMovementSuper>()) first->SetEnabled(false);
  }
}

void PlayerMovementSuper::OnUpdate() {
  if (gameManager && gameManager->IsGameStarted) ControlPlayer();
}

void PlayerMovementSuper::SelfInitiate() {
  // ConvertToForceIndex divides by difficulty, so the stored value goes through UsableDifficulty
  // instead of being used raw.
  difficulty = GameTime::UsableDifficulty(PrefKeys::Difficulty.Get(1), "PlayerMovementSuper");
  sensitivity = PrefKeys::Sensitivity.Get(1);
  LevelManager* level = Hub::OnGameManager<LevelManager>();
  // Without a LevelManager the code is -1, which matches no category in ControlPlayer: side
  // steering still works, but each pass logs the two errors.
  levelCatageryCode = level ? level->LevelCategoryCode : -1;
  player = gameObject;
  playerRb = gameObject->GetComponent<RigidBody>();
  gameManager = Hub::GameManager();
  audioManager = Hub::Audio();
  if (IsUsingOldForceConfig) GetOldConfigForForce();
}

void PlayerMovementSuper::GetOldConfigForForce() {
  PlayerMovement* movement = GetComponent<PlayerMovement>();
  if (!movement) return;
  // Replaces the values set on this component: a forwardForce of 2000 gives an AcceleratingForce
  // of 10000. SideForce has no counterpart here and keeps its own value.
  AcceleratingForce = 5 * movement->forwardForce;
  FlyForce = movement->flyForce;
}

// With sensitivity 2 and difficulty 4, a force of 5000 becomes 2500.
float PlayerMovementSuper::ConvertToForceIndex(float force) { return sensitivity * force / difficulty; }

void PlayerMovementSuper::AddMotionForce(Vector3 direction, float force) {
  if (!playerRb) return;
  // Force mode divides by the mass, so multiplying by it here makes the resulting acceleration
  // independent of how heavy the body is.
  playerRb->AddForce(direction * ConvertToForceIndex(force) * Time::DeltaTime() * playerRb->Mass(), ForceMode::Force);
}

void PlayerMovementSuper::AddMovementComponent() {
  // Later assignments win: the device's default is used only when no mode is stored, and the debug
  // mode overrides both.
  std::string mode = "PC_Keyboard";
  if (IsPhone) mode = Input::GyroSupported() ? "Mobile_Gyro" : "Mobile_Touch";
  mode = PrefKeys::MovementType.Get(mode);
  if (EnableInputDebug) mode = DebugInputMode;

  if (mode == "PC_Keyboard") {
    gameObject->AddComponent<PlayerMovementPCKeyboard>();
  } else if (mode == "Mobile_Touch") {
    gameObject->AddComponent<PlayerMovementMobileTouch>();
  } else if (mode == "Mobile_Gyro") {
    gameObject->AddComponent<PlayerMovementMobileGyro>();
  } else if (mode != "Mobile_Keyboard") {
    Log::Error("Unknown movement mode !");
  }
}

void PlayerMovementSuper::ControlPlayer() {
  BasicMovement();
  if (levelCatageryCode == 2 || levelCatageryCode == 3) {
    SpaceMovement();
  } else if (levelCatageryCode == 1) {
    AcelerateMovement();
  } else if (levelCatageryCode != 0) {
    Log::Error("Unknown level categroy !");
    Log::Error("Please check it and re-run the scene!");
  }
  if (IsPlayerVelocityLimited) LimitPlayerVelocity();
}

void PlayerMovementSuper::BasicMovement() {
  if (IsMoveToLeft()) AddMotionForce(Vector3(-1, 0, 0), SideForce);
  if (IsMoveToRight()) AddMotionForce(Vector3(1, 0, 0), SideForce);
}

void PlayerMovementSuper::SpaceMovement() {
  // There is no neutral state: releasing the up input pushes down with the same FlyForce.
  if (IsMoveUpward()) AddMotionForce(Vector3(0, 1, 0), FlyForce);
  else AddMotionForce(Vector3(0, -1, 0), FlyForce);
}

void PlayerMovementSuper::AcelerateMovement() {
  if (!IsMoveForward()) return;
  AddMotionForce(Vector3(0, 0, 1), AcceleratingForce);
  if (audioManager) audioManager->PlayAcelerateEffect();
  LevelSlots::ForwardBurst.CallAll();
}

void PlayerMovementSuper::LimitPlayerVelocity() {
  if (!playerRb) return;
  const Vector3 v = playerRb->Velocity();
  // Only z is limited, in both directions: with a limit of 100, 130 becomes 100 and -130 becomes
  // -100.
  playerRb->SetVelocity(Vector3(v.x, v.y, Mathf::Clamp(v.z, -VelocityLimit, VelocityLimit)));
}
