#pragma once
// Position, rotation and scale of a scene object in its parent's space, with the world pose cached.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class SceneObject;

enum class Space { World, Self };

class Transform final : public Object {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  SceneObject* Owner() const { return owner_; }

  // Local pose, relative to the parent.
  const Vector3& LocalPosition() const { return localPosition_; }
  const Quaternion& LocalRotation() const { return localRotation_; }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
  // Sets all three local values with one change notification.
  void SetLocalPose(const Vector3& p, const Quaternion& q, const Vector3& s);

  // World pose.
  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  // Turns the object so its forward axis points along the direction.
  void SetForward(const Vector3& direction);
  void SetUp(const Vector3& direction);
  void SetRight(const Vector3& direction);

  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // Child by name or slash path ("Panel/Button"), inactive children included; nullptr if none.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Increases whenever this transform's world pose may have changed (own write or an ancestor's).
  // Physics compares it with what it last synchronised.
  std::uint64_t WorldChangeStamp() const;
  // The value the next write anywhere will exceed.
  static std::uint64_t CurrentStamp();

 private:
  friend class SceneObject;
  friend class Scene;
  void Changed();
  void MarkWorldDirty(std::uint64_t stamp);
  void UpdateWorld() const;
  void AttachChild(Transform* child, int index);
  void DetachChild(Transform* child);

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();

  mutable bool worldDirty_ = true;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Matrix4x4 localToWorld_ = Matrix4x4::Identity();
  std::uint64_t worldStamp_ = 0;  // stamp of this transform's own last write
};
