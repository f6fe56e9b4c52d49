#pragma once
// Keeps long courses small: on creation it records every obstacle, removes those lying
// SpawnDistance or more ahead of the player, and re-creates each from its group's template as
// soon as the player comes within SpawnDistance. The group is the obstacle's parent, named after
// a PrefabType member.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/core.h"

class Instantiatingobstacles : public Component {
 public:
  enum PrefabType : std::int32_t {
    NormalBoxes = 0,
    MovingBoxes = 1,
    LeftHammers = 2,
    RightHammers = 3,
    SpiralWheels = 4,
    SpinningBuffs = 5,
    JumpingBuffs = 6,
    ShootingBuffs = 7,
  };

  // One recorded obstacle.
  struct ObstacleData {
    Vector3 position;  // world position at load
    Vector3 scale;     // local scale at load
    std::string name;  // the group's name
    bool exist = false;  // an instance is in the scene
    float speed = 0;     // MovingBoxes: MovingSpeed; SpiralWheels: speed
    bool FirstToRight = false;  // MovingBoxes only
    float MovingWidth = 0;      // MovingBoxes only
    // Scene data fields.
    void Describe(Fields& f);
  };

  float DestroyDistance = 2;
  Ref<SceneObject> NormalBoxPrefab;
  Ref<SceneObject> MovingBoxPrefab;
  Ref<SceneObject> LeftHammerPrefab;
  Ref<SceneObject> RightHammerPrefab;
  Ref<SceneObject> SpiralWheelPrefab;
  Ref<SceneObject> SpinningBuffPrefab;
  Ref<SceneObject> JumpingBuffprefab;
  Ref<SceneObject> ShootingBuffPrefab;
  PrefabType GetPrefab = NormalBoxes;
  std::vector<ObstacleData> obstacleData;
  float SpawnDistance = 30;  // how far ahead of the player an obstacle may exist
  std::vector<Ref<SceneObject>> Obstacles;
  int UpdateRate = 2;  // pause between passes: 1 / UpdateRate whole seconds
  int DiscardObjectCount = 0;
  Ref<SceneObject> player;

  // The template of the group of that name (case-sensitive member name), or nullptr.
  SceneObject* GetGameObject(const std::string& obstacleName) const;
  // True when the player's z is past position.z - SpawnDistance (only z counts).
  bool CheckObstacleStates(const Vector3& position) const;
  // The activation routine, repeated until the scene ends.
  Routine UpdateObstacles();

  void Describe(Fields& f) override;
  void OnCreate() override;

 private:
  // One pass over the records: re-creates the absent ones that have come within reach.
  void ActivationPass();
};
