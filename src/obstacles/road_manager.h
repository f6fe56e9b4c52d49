#pragma once
// The course itself: finds the player, the ground and a curved ground's path, and holds the
// end-line particle effect still until PlayEndLinePS.
#include "platform/core/core.h"

class BezierPath;
class ParticleSystem;

class RoadManager : public Component {
 public:
  Ref<Transform> StartLine;
  Ref<Transform> EndLine;
  float FalloutThreshold = 0.5f;
  bool SpawnObjects = true;
  float ObjectSpawningDistance = 50;
  float DestroyDistance = 5;
  int UpdateRate = 2;
  Ref<Transform> Player;
  Ref<SceneObject> Ground;
  Ref<BezierPath> path;  // the path of a curved ground
  bool isCurvedGround = false;
  Ref<ParticleSystem> endLinePS;
  bool startLinePassed = false;
  bool endLinePassed = false;
  bool playerFellOut = false;

  // Plays the end-line effect (an entry point for scene events).
  void PlayEndLinePS();

  void Describe(Fields& f) override;
  void OnCreate() override;
};
