#pragma once
// The scene's Bullet world. Components register themselves from their enable hooks; before each
// step the world picks up transform writes (teleports, kinematic moves, scale changes), after it
// writes dynamic poses back and delivers the contacts and trigger overlaps that began or ended.
#include <memory>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"

class Scene;
class Collider;
class RigidBody;
class ConstantForce;

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // One Bullet step of exactly dt seconds.
  void PhysicsStep(float dt) override;
  void SceneUnloading() override;
  int Order() const override { return -100; }

  Vector3 Gravity() const { return gravity_; }
  void SetGravity(Vector3 g);

  // See Physics::Raycast / Physics::OverlapSphere.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, bool queryTriggers);
  std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, bool queryTriggers);

  // Number of Bullet objects in the world (bodies, static and trigger colliders).
  int ObjectCount();

  // Registration by the physics components (from their enable and disable hooks and setters).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c, bool triggerChanged);
  void AddBody(RigidBody& rb);
  void RemoveBody(RigidBody& rb);
  void BodyChanged(RigidBody& rb, bool kinematicChanged);
  void QueueForces(RigidBody& rb);
  void AddConstantForce(ConstantForce& cf);
  void RemoveConstantForce(ConstantForce& cf);
  // Live velocity access for RigidBody.
  Vector3 BodyVelocity(const RigidBody& rb, bool angular) const;
  void SetBodyVelocity(RigidBody& rb, Vector3 v, bool angular);
  void SleepBody(RigidBody& rb, bool sleep);
  bool BodySleeping(const RigidBody& rb) const;
  Vector3 BodyCentre(const RigidBody& rb) const;
  bool ColliderBounds(const Collider& c, Vector3& min, Vector3& max) const;

  struct Impl;

 private:
  Scene& scene_;
  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<Impl> impl_;
};
