#pragma once
// Queries and settings of the active scene's physics world.
#include <limits>
#include <vector>

#include "platform/math/vector3.h"

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the collider's body, nullptr for a static collider
  Transform* transform = nullptr;  // the collider's object
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

class Physics {
 public:
  // Closest collider along the ray within maxDistance (enabled colliders; triggers when asked).
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), bool queryTriggers = false);
  // Whether anything lies along the ray.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                      bool queryTriggers = false);
  // Colliders with some part of their volume within `radius` of `centre`, in creation order.
  static std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, bool queryTriggers = false);
  static Vector3 Gravity();
  static void SetGravity(Vector3 g);
};
