/*
 * Resolves the course's references once at creation and leaves the end-line effect stopped and
 * empty until it is asked to play. The lookups depend on one another: without a tagged ground,
 * neither the path nor the effect is looked up, and PlayEndLinePS can then play only an effect
 * already set in the scene data.
 */
#include "obstacles/road_manager.h"

#include "platform/paths/bezier_path.h"
#include "platform/particles/particle_system.h"

void RoadManager::Describe(Fields& f) {
  f.Field("StartLine", StartLine);
  f.Field("EndLine", EndLine);
  f.Field("FalloutThreshold", FalloutThreshold);
  f.Field("SpawnObjects", SpawnObjects);
  f.Field("ObjectSpawningDistance", ObjectSpawningDistance);
  f.Field("DestroyDistance", DestroyDistance);
  f.Field("UpdateRate", UpdateRate);
  f.Field("Player", Player);
  f.Field("Ground", Ground);
  f.Field("path", path);
  f.Field("isCurvedGround", isCurvedGround);
  f.Field("endLinePS", endLinePS);
  f.Field("startLinePassed", startLinePassed);
  f.Field("endLinePassed", endLinePassed);
  f.Field("playerFellOut", playerFellOut);
  f.Method("PlayEndLinePS", &RoadManager::PlayEndLinePS);
}

void RoadManager::OnCreate() {
  if (SceneObject* p = SceneObject::FindWithTag("Player")) Player = &p->transform;
  Ground = SceneObject::FindWithTag("Ground");
  if (!Ground) return;
  path = Ground->GetComponent<BezierPath>();
  // Set but not cleared here, so a true from the scene data stays even when the ground has no
  // BezierPath.
  if (path) isCurvedGround = true;
  if (!EndLine) {
    Log::Warning("RoadManager: no EndLine set");
    return;
  }
  ParticleSystem* ps = EndLine->Owner()->GetComponentInChildren<ParticleSystem>(true);
  if (!ps) return;
  endLinePS = ps;
  ps->playOnAwake = false;
  // The effect may have been enabled (and started) before this creation hook ran.
  ps->Stop();
  // Clearing follows stopping so that no particle can be emitted in between and left over.
  ps->Clear();
}

void RoadManager::PlayEndLinePS() {
  if (endLinePS) endLinePS->Play();
}
