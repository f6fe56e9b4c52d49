#pragma once
// A minimal level built in code, the way a level scene holds it: the "GameManager" hub, the
// "Player" body, the HUD on "Canvas", the follow camera rig, start and end lines, all under one
// root that is built inactive and then activated, so creation runs as in a scene load.
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "core/device_manager.h"
#include "core/end_line.h"
#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "core/start_line.h"
#include "hud/game_ui.h"
#include "platform/core/core.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_store.h"
#include "player/player_collision.h"
#include "player/player_movement.h"
#include "player/player_movement_super.h"
#include "player/player_sound_effect.h"
#include "support/test_world.h"

struct LevelOptions {
  int code = 0;
  int chapter = 2;
  Vector3 playerPosition{0, 0.5f, 0};
  float startZ = 0;
  float endZ = 100;
  bool playerGravity = true;  // false: the body stays where the test puts it
  bool withSteering = true;   // the base steering instance that adds the controller
};

struct TestLevel;
// Scene data a test adds before the level is activated (so creation sees it, as in a scene load).
using LevelSetup = std::function<void(Scene&, TestLevel&)>;

struct TestLevel {
  SceneObject* hub = nullptr;
  LevelManager* level = nullptr;
  GameManagrer* gm = nullptr;
  AudioManager* audio = nullptr;
  SceneObject* player = nullptr;
  RigidBody* rb = nullptr;
  BoxCollider* box = nullptr;
  PlayerMovement* movement = nullptr;
  PlayerCollision* collision = nullptr;
  SceneObject* canvas = nullptr;
  GameUI* hud = nullptr;
  SceneObject* startPanel = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* whiteImage = nullptr;
  CameraFollow* camera = nullptr;
  SceneObject* startLine = nullptr;
  SceneObject* endLine = nullptr;
  SceneObject* explosion = nullptr;  // template of the death explosion

  // Builds and activates everything; `extraBeforeHub` objects (obstacles, markers) are activated
  // before the hub so that the game manager's creation sees them.
  static TestLevel Build(Scene& s, const LevelOptions& o = {}, const std::vector<SceneObject*>& extraBeforeHub = {},
                         const LevelSetup& setup = {}) {
    TestLevel l;
    SceneObject* root = s.CreateObject("Level");
    root->SetActive(false);
    auto make = [&](const char* name) { return s.CreateObject(name, &root->transform); };
    l.hub = make("GameManager");
    l.level = l.hub->AddComponent<LevelManager>();
    l.level->LevelCategoryCode = o.code;
    l.level->LevelChapter = o.chapter;
    l.whiteImage = s.CreateObject("WhiteImage", &l.hub->transform);
    l.panel = s.CreateObject("LevelCompletePanel", &l.hub->transform);
    l.panel->SetActive(false);
    l.gm = l.hub->AddComponent<GameManagrer>();
    l.gm->WhiteImage = l.whiteImage;
    l.gm->panel = l.panel;
    l.audio = l.hub->AddComponent<AudioManager>();
    l.hub->AddComponent<DeviceManager>();

    l.player = make("Player");
    l.player->SetTag("Player");
    l.player->transform.SetPosition(o.playerPosition);
    l.rb = l.player->AddComponent<RigidBody>();
    l.box = l.player->AddComponent<BoxCollider>();
    l.movement = l.player->AddComponent<PlayerMovement>();
    l.collision = l.player->AddComponent<PlayerCollision>();
    l.collision->playerMovement = l.movement;
    l.player->AddComponent<PlayerSoundEffect>();
    if (o.withSteering) l.player->AddComponent<PlayerMovementSuper>()->IsSelfDestroy = true;
    l.explosion = s.CreateObject("Explosion", &root->transform);
    l.explosion->SetActive(false);
    l.collision->ExplodeEffect = l.explosion;

    l.startLine = make("StartLine");
    l.startLine->transform.SetPosition(Vector3(0, 0, o.startZ));
    l.endLine = make("EndLine");
    l.endLine->transform.SetPosition(Vector3(0, 0, o.endZ));

    l.canvas = make("Canvas");
    l.startPanel = s.CreateObject("StartingPanel", &l.canvas->transform);
    l.hud = l.canvas->AddComponent<GameUI>();
    l.hud->StartLine = &l.startLine->transform;
    l.hud->EndLine = &l.endLine->transform;
    l.hud->StartPanel = l.startPanel;
    l.hud->Limited_Time = 60;

    SceneObject* rig = make("CameraHolder");
    l.camera = rig->AddComponent<CameraFollow>();
    l.camera->offset = Vector3(0, 3, -8);
    l.camera->PlayerDeadOffset = Vector3(0, 10, -20);

    if (setup) setup(s, l);
    for (SceneObject* e : extraBeforeHub) e->SetActive(true);
    root->SetActive(true);
    if (!o.playerGravity) l.rb->SetKinematic(true);
    return l;
  }
};

// A static box collider with a tag, at a position, made before the level (activate via Build).
inline SceneObject* MakeTaggedBox(Scene& s, const char* name, const char* tag, Vector3 pos, Vector3 size = {1, 1, 1},
                                  Transform* parent = nullptr) {
  SceneObject* o = s.CreateObject(name, parent);
  if (!parent) o->SetActive(false);
  o->SetTag(tag);
  o->transform.SetPosition(pos);
  BoxCollider* c = o->AddComponent<BoxCollider>();
  c->SetSize(size);
  return o;
}
