#pragma once
// A simulated body. Its colliders are those of its object and of child objects without a body of
// their own. Property setters act at once; forces added between steps act in the next step only.
#include <limits>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class PhysicsWorld;
struct PhysicsEntry;

// Unity's meanings: Force (mass·distance/s², over the step), Acceleration (ignores mass),
// Impulse (mass·distance/s, at once), VelocityChange (ignores mass, at once).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
// Union of constraint flags.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
// Common flags.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// Whether every flag of `which` is set in `c`.
constexpr bool HasConstraint(RigidbodyConstraints c, RigidbodyConstraints which) {
  return (static_cast<int>(c) & static_cast<int>(which)) == static_cast<int>(which);
}

class RigidBody : public Component {
 public:
  float Mass() const { return mass_; }
  // Values at or below zero are raised to a tiny positive mass.
  void SetMass(float mass);
  // Linear drag: velocity shrinks by 1 / (1 + drag·dt) each step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // A kinematic body follows its transform and pushes others; switching either way stops it.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);
  // Frozen axes are held where they were when frozen or last teleported.
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  Vector3 Velocity() const;
  // Takes effect at once (frozen axes stay zero).
  void SetVelocity(const Vector3& v);
  // Radians per second about the world axes.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  // Accumulates until the next physics step, which applies it once.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Force given in the object's local axes.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Torque about the world axes; Acceleration and VelocityChange ignore the inertia.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Torque about the object's local axes.
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Force at a world point: the central force plus the torque it makes about the body's centre.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A push away from `centre`: full strength at the centre, falling linearly to none at `radius`
  // (radius <= 0: full strength everywhere). upwardsModifier lowers the centre the direction is
  // taken from, lifting the body.
  void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Moves the body's object (a kinematic body pushes what it meets on the way).
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  // World position of the body's centre (its object's position plus the collider offset).
  Vector3 WorldCenterOfMass() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void QueueForces();
  void PropertiesChanged(bool kinematicChanged);

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // Until the body is in the world these hold its velocities.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  // Accumulated since the last step.
  Vector3 force_, acceleration_, impulse_, velocityChange_;
  Vector3 torque_, angularAcceleration_, torqueImpulse_, angularVelocityChange_;
  bool forcesQueued_ = false;

  PhysicsWorld* world_ = nullptr;
  PhysicsEntry* entry_ = nullptr;
};
