#pragma once
// What one side of a new touch learns about the other side (OnContact).
#include <string>

#include "platform/math/vector3.h"

class Collider;
class RigidBody;
class SceneObject;

struct Contact {
  Collider* collider = nullptr;       // the other collider
  SceneObject* gameObject = nullptr;  // the other collider's object
  std::string tag;                    // that object's tag
  RigidBody* rigidbody = nullptr;     // the other collider's body, nullptr for a static collider
  Vector3 point;                      // where they touch, in world space
  Vector3 normal;                     // unit, pointing from the other collider towards this one
  Collider* thisCollider = nullptr;   // our collider that was touched
};
