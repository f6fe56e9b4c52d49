#pragma once
// Obstacle groups for registry and obstacle tests: groups named as the registry expects, built
// inactive so that a level's creation sees them all at once.
#include <string>

#include "core/level_fixture.h"
#include "obstacles/instantiatingobstacles.h"
#include "obstacles/moving_box.h"
#include "obstacles/spiral_spinning.h"

// A group object (identity pose, unit scale) at the scene root, inactive until the level is built.
inline SceneObject* MakeGroup(Scene& s, const char* name) {
  SceneObject* g = s.CreateObject(name);
  g->SetActive(false);
  return g;
}

// A managed obstacle placed under its group.
inline SceneObject* PlaceObstacle(Scene& s, SceneObject* group, const std::string& name, Vector3 pos,
                                  Vector3 scale = {1, 1, 1}) {
  SceneObject* o = s.CreateObject(name, &group->transform);
  o->SetTag("Obstacle");
  o->transform.SetPosition(pos);
  o->transform.SetLocalScale(scale);
  o->AddComponent<BoxCollider>();
  return o;
}

// The registry on its own object, with the real templates, created after the level.
inline Instantiatingobstacles* MakeRegistry(Scene& s, float spawnDistance = 30, int updateRate = 2,
                                            int discard = 0) {
  SceneObject* o = s.CreateObject("ObstacleRegistry");
  o->SetActive(false);
  auto* r = o->AddComponent<Instantiatingobstacles>();
  r->NormalBoxPrefab = s.LoadTemplate("Prefabs/Obstacles/NormalBox");
  r->MovingBoxPrefab = s.LoadTemplate("Prefabs/Obstacles/MovingBox");
  r->LeftHammerPrefab = s.LoadTemplate("Prefabs/Obstacles/LeftHammer");
  r->RightHammerPrefab = s.LoadTemplate("Prefabs/Obstacles/RightHammer");
  r->SpiralWheelPrefab = s.LoadTemplate("Prefabs/Obstacles/SpiralWheel");
  r->SpawnDistance = spawnDistance;
  r->UpdateRate = updateRate;
  r->DiscardObjectCount = discard;
  o->SetActive(true);
  return r;
}

// Copies the registry made, by their "(Clone)" name, at the scene root.
inline std::vector<SceneObject*> Clones(Scene& s, const std::string& templateName) {
  std::vector<SceneObject*> out;
  for (Transform* root : s.Roots()) {
    SceneObject* o = root->Owner();
    if (o->Name() == templateName + "(Clone)" && !o->IsBeingDestroyed()) out.push_back(o);
  }
  return out;
}

// The player moved by the test (kinematic: it stays where it is put).
inline void PutPlayerAt(TestLevel& l, float z) { l.player->transform.SetPosition(Vector3(0, 0.5f, z)); }
