#pragma once
// The player body's own run: start signal, forward and downward thrust, height watch, respawn on
// timed levels, pause on Escape.
#include <memory>
#include <string>

#include "platform/core/core.h"

class RigidBody;
class Material;
class LevelManager;
class AdvertiseManager;

class PlayerMovement : public Component {
 public:
  float forwardForce = 1000;
  float sideForce = 5000;
  float flyForce = 30000;
  bool Chapter1EnableFly = false;
  float falloutThreshold = 0.5f;
  float flyThreshold = 4;
  float downwardForce = 0;
  float respawnDelay = 1;
  float respawnRestoreTime = 1;
  bool reversed = false;
  bool LimitVelocity = false;
  float VelocityLimit = 100;
  Ref<AdvertiseManager> advertiseManager;
  Ref<RigidBody> rb;
  std::string ForwardKey;
  std::string LeftKey;
  std::string RightKey;
  std::string UpKey;
  std::shared_ptr<Material> defaultMaterial;
  Ref<LevelManager> levelmanager;
  int levelcategroycode = 0;
  bool GameStarted = false;
  bool canRespawn = false;
  bool respawned = false;
  Vector3 last_pos;
  float forward_index = 0;
  float CountDown = 0.5f;
  int screen_width = 0;
  int screen_height = 0;
  Vector2 middle_point;
  bool UseMouseInsteadOfTouch = false;

  // Starts the level (game manager, HUD, NPC cube).
  void StartingGame();
  // Puts the body back at its first position, without collider and vertical motion.
  void Respawn();
  // Ends the respawn phase.
  void ReturnNormalFromRespawn();
  // Counted-death statistics.
  void UpdateDeathStats();
  // Blinking: no material 0.1 s, own material 0.15 s, again.
  Routine Splink();
  // Single-touch direction: "horizantal" -1/0/1, "vertical" -1/1, else 0.
  int GetTouchOperation(const std::string& mode);

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnDisable() override;

 private:
  void EndBlinking();
  void ShowDefaultMaterial();
  bool blinking_ = false;
  void NormalMovement();
  void SpaceMovementStep();
};
