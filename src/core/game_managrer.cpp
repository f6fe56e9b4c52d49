/*
 * Steers one run of a level from creation to win or loss and publishes itself in singleton for
 * other components to reach. OnCreate plays the fade, picks the progress key and freezes
 * obstacles; GameStart sets the time scale and releases them. GameWon and Restart share
 * GameHasEnded, so the first to arrive decides the run and later calls do nothing. Both return
 * time to normal, then handle progress and notify the slots; Restart also schedules the scene
 * reload.
 */
#include "core/game_managrer.h"

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "core/game_time.h"
#include "core/hub.h"
#include "core/level_manager.h"
#include "core/level_slots.h"
#include "core/pref_keys.h"
#include "core/records.h"
#include "hud/game_ui.h"
#include "platform/animation/animation.h"
#include "platform/physics/rigid_body.h"
#include "player/player_collision.h"
#include "player/player_movement.h"

GameManagrer* GameManagrer::singleton = nullptr;

namespace {
// Does nothing when the object or its Animation is missing, so scenes without a fade image still
// run.
void PlayClip(const Ref<SceneObject>& obj, const std::string& clip) {
  if (!obj) return;
  if (Animation* anim = obj->GetComponent<Animation>()) anim->Play(clip);
}
}  // namespace

void GameManagrer::Describe(Fields& f) {
  f.Field("panel", panel);
  f.Field("WhiteImage", WhiteImage);
  f.Field("DelayTime", DelayTime);
  f.Field("FreezeObstaclesTillStart", FreezeObstaclesTillStart);
  f.Field("IsGameStarted", IsGameStarted);
  f.Field("PlayerDestructable", PlayerDestructable);
  f.Field("player", player);
  f.Field("GameHasEnded", GameHasEnded);
  f.Field("IsPhone", IsPhone);
  f.Field("LevelName", LevelName);
  f.Field("levelcategroycode", levelcategroycode);
  f.Field("obstacles", obstacles);
  f.Method("Initialize", &GameManagrer::Initialize);
  f.Method("SetTimeScale", &GameManagrer::SetTimeScale);
  f.Method("GameStart", &GameManagrer::GameStart);
  f.Method("GameWon", &GameManagrer::GameWon);
  f.Method("Restart", &GameManagrer::Restart);
  f.Method("RestartGame", &GameManagrer::RestartGame);
  f.Method("SetPlayerDestructableState", &GameManagrer::SetPlayerDestructableState);
  f.Method("DeprivePlayerControl", &GameManagrer::DeprivePlayerControl);
  f.Method("ReturnPlayerControl", &GameManagrer::ReturnPlayerControl);
}

void GameManagrer::OnCreate() {
  if (singleton) Log::Error("Error assigning singleton - Have you got two components of this type in the scene?");
  singleton = this;

  levelmanager = GetComponent<LevelManager>();
  // -1 stands for a missing LevelManager, so the comparisons with 1 fail and the level is not
  // treated as timing.
  levelcategroycode = levelmanager ? levelmanager->LevelCategoryCode : -1;
  audio_manager = GetComponent<AudioManager>();
  if (!levelmanager) Log::Error("GameManagrer: no LevelManager on " + gameObject->Name());

  if (levelcategroycode == 1) Initialize();

  PlayClip(WhiteImage, "WhiteFadeOut");

  // Resolved once and kept, so win and loss write the same entry that LevelName shows.
  progressKey_ = Records::LevelProgressKey();
  LevelName = progressKey_->Name();

  if (FreezeObstaclesTillStart) {
    for (SceneObject* o : SceneObject::FindAllWithTag("Obstacle")) {
      if (RigidBody* rb = o->GetComponent<RigidBody>()) rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
  }
}

void GameManagrer::OnDestroy() {
  // An older duplicate must not clear the slot that a newer instance has taken over in OnCreate.
  if (singleton == this) singleton = nullptr;
}

void GameManagrer::Initialize() {
  PlayerMovement* movement = FindObjectOfType<PlayerMovement>();
  if (!movement) {
    Log::Warning("GameManagrer: timing level without a PlayerMovement in the scene");
    return;
  }
  player = movement->transform;
  if (PlayerCollision* collision = movement->gameObject->GetComponent<PlayerCollision>()) collision->Enabled = false;
  movement->canRespawn = true;
}

float GameManagrer::GetDifficulty() const { return PrefKeys::Difficulty.Get(1); }

void GameManagrer::SetTimeScale(const std::string& mode) {
  // The flag is set before the timing return below, so timing levels count as started too.
  if (mode == "started") IsGameStarted = true;
  if (levelcategroycode == 1) {
    GameTime::SetNormal();
    Log::Info("Timing levels cant have difficulty setting !!");
    return;
  }
  if (mode == "normal") {
    GameTime::SetNormal();
    return;
  }
  const float scale = GameTime::UsableDifficulty(GetDifficulty(), "GameManagrer");
  Time::SetTimeScale(scale);
  // Shrinking the step with a slow scale keeps the physics rate in real time: at 0.5 the step is
  // 0.01 s, still 50 steps per real second. At 2 the step stays 0.02 s, which gives 100.
  Time::SetFixedDeltaTime(scale < 1 ? GameTime::kPhysicsStep * scale : GameTime::kPhysicsStep);
}

void GameManagrer::GameStart() {
  SetTimeScale("started");

  LevelSlots::StartDelayForTutorial.CallFirst(/*enabledOnly=*/true);

  if (AudioManager* audio = Hub::Audio()) audio->PlayPlayerStartEffect();

  if (FreezeObstaclesTillStart) {
    // The list is rebuilt here, so obstacles that appeared since creation are released too. With
    // the flag off, whatever obstacles already holds is used as it stands.
    obstacles.clear();
    for (SceneObject* o : SceneObject::FindAllWithTag("Obstacle")) obstacles.emplace_back(o);
  }
  if (obstacles.empty()) {
    Log::Info("No obstacles detected!");
    return;
  }
  for (const Ref<SceneObject>& ref : obstacles) {
    // Gone from a listed set (the registry removes far obstacles): nothing to release.
    SceneObject* o = ref.Get();
    if (!o) continue;
    // The registry's copies sit at the scene root, outside any dropping box.
    const Transform* parent = o->transform.Parent();
    // Obstacles directly under a dropping box keep their constraints; only the immediate parent's
    // name is checked, and any name containing the word matches.
    const bool inDroppingBox = parent && parent->Owner()->Name().find("droppingBox") != std::string::npos;
    RigidBody* rb = o->GetComponent<RigidBody>();
    if (rb && !inDroppingBox) rb->SetConstraints(RigidbodyConstraints::None);
  }
}

void GameManagrer::GameWon() {
  if (GameHasEnded) return;
  SetTimeScale("normal");
  GameHasEnded = true;
  if (progressKey_) progressKey_->Set(100);
  PrefKeys::TutorialEnabled(SceneManager::ActiveSceneName()).Set("false");
  if (audio_manager) audio_manager->PlayWinEffect();
  Log::Info("Game Won");
  if (panel) panel->SetActive(true);
  LevelSlots::RunWon.CallAll();
}

void GameManagrer::Restart() {
  if (GameHasEnded) return;
  SetTimeScale("normal");
  GameHasEnded = true;

  if (CameraFollow* camera = Hub::FollowCamera()) camera->PlayerDead();

  if (WhiteImage) WhiteImage->SetActive(true);
  PlayClip(WhiteImage, "WhiteFadeIn");
  Log::Info("WhiteFadeIn!");

  GameUI* hud = Hub::Hud();
  // Without a HUD there is no percentage to compare; RecordBeaten is called only when
  // UpdateProgress returns true.
  if (hud && progressKey_ && Records::UpdateProgress(*progressKey_, hud->percentage)) {
    LevelSlots::RecordBeaten.CallFirst();
  }
  LevelSlots::RunLost.CallAll();

  // Delaying the reload leaves time for the fade; GameHasEnded stays true meanwhile, so a late win
  // can't count.
  Invoke("RestartGame", DelayTime);
}

void GameManagrer::RestartGame() { SceneManager::LoadScene(SceneManager::ActiveSceneName()); }

void GameManagrer::DeprivePlayerControl(float time) {
  // Of the methods here only Initialize assigns player, so outside timing levels it must be set
  // from elsewhere.
  PlayerMovement* movement = player ? player->Owner()->GetComponent<PlayerMovement>() : nullptr;
  if (!movement) {
    Log::Warning("GameManagrer: DeprivePlayerControl without a player");
    return;
  }
  movement->SetEnabled(false);
  Invoke("ReturnPlayerControl", time);
}

void GameManagrer::ReturnPlayerControl() {
  PlayerMovement* movement = player ? player->Owner()->GetComponent<PlayerMovement>() : nullptr;
  if (movement) movement->SetEnabled(true);
}
