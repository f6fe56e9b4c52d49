#pragma once
// Shakes its object (a camera or the camera's parent) by offsetting its local position and rotation
// from a rest pose. Several shakes add up; when the last one ends the object is put back exactly at
// rest. Code that moves the object while it shakes sets a new rest pose.
#include <memory>
#include <vector>

#include "platform/camera_shake/camera_shake_instance.h"
#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

class CameraShaker : public Component {
 public:
  // Scene data: influence given to new shakes.
  Vector3 defaultPositionInfluence{0.15f, 0.15f, 0.15f};
  Vector3 defaultRotationInfluence{1, 1, 1};

  // The most recently created shaker, or nullptr.
  static CameraShaker* Instance();

  // Scene data fields.
  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnDisable() override;
  // Applies the sum of the active shakes.
  void OnLateUpdate() override;

  // Starts a shake; the handle can end it early or change its influence.
  std::shared_ptr<CameraShakeInstance> ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                 float fadeOutTime);
  // Number of shakes still running.
  int ActiveShakeCount() const;
  // The pose the object returns to.
  const Vector3& RestPosition() const { return restPosition_; }
  const Quaternion& RestRotation() const { return restRotation_; }

 private:
  void CaptureRestIfMoved();
  void ReturnToRest();

  std::vector<std::shared_ptr<CameraShakeInstance>> shakes_;
  bool applied_ = false;  // the transform holds a shaken pose we wrote
  Vector3 restPosition_;
  Quaternion restRotation_;
  Vector3 writtenPosition_;
  Quaternion writtenRotation_;
};
