#pragma once
// The world's record of one Bullet object: a body (with its colliders as one shape or a compound),
// a static collider, or a trigger collider. Private to the physics module.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class Collider;
class RigidBody;
class SceneObject;

struct PhysicsEntry {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  SceneObject* object = nullptr;  // whose transform drives the pose
  RigidBody* rb = nullptr;        // Body: the body; Trigger: the body it rides on, if any
  PhysicsEntry* owner = nullptr;  // Trigger on a body: that body's entry
  std::vector<Collider*> colliders;
  std::vector<PhysicsEntry*> triggers;  // Body: trigger entries riding on it

  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<Vector3> childScales;
  btTransform offset = btTransform::getIdentity();  // object pose -> Bullet pose
  btTransform offsetInv = btTransform::getIdentity();
  bool compound = false;

  bool inWorld = false;
  bool dynamic = false;    // a non-kinematic body: its pose is written back
  bool moving = false;     // a static collider that has been moved: simulated as kinematic
  bool wasActive = true;   // awake after the previous step (so the step it fell asleep is written)
  bool shapeDirty = false;
  bool dead = false;
  bool nested = false;     // the object has a parent
  int depth = 0;
  std::uint64_t stamp = 0;       // transform stamp at the last sync
  std::uint64_t childStamp = 0;  // highest stamp of compound children at the last sync
  Vector3 scale{1, 1, 1};
  btVector3 pinPos{0, 0, 0};
  btQuaternion pinRot = btQuaternion::getIdentity();
  int group = 0, mask = 0;
};

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
