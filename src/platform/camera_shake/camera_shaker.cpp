/*
 * Sums the running shakes once per late update and writes the result to the transform as an offset
 * from a rest pose. ShakeOnce only queues a shake; OnLateUpdate drops finished ones, refreshes the
 * rest pose, advances the others and writes. The pose written is remembered, so the next pass can
 * tell its own offset from a move made by other code. applied_ links these steps: while it is set,
 * the transform holds a shaken pose that ReturnToRest has to undo.
 */
#include "platform/camera_shake/camera_shaker.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"

namespace {
CameraShaker* instance = nullptr;

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

CameraShaker* CameraShaker::Instance() { return instance; }

void CameraShaker::Describe(Fields& f) {
  f.Field("defaultPositionInfluence", defaultPositionInfluence);
  f.Field("defaultRotationInfluence", defaultRotationInfluence);
}

void CameraShaker::OnCreate() {
  instance = this;
  restPosition_ = transform->LocalPosition();
  restRotation_ = transform->LocalRotation();
}

void CameraShaker::OnDestroy() {
  // An older shaker destroyed after a newer one was created must leave the newer one registered.
  if (instance == this) instance = nullptr;
}

void CameraShaker::OnDisable() {
  // A disabled shaker gets no late updates, so it must not leave the camera off its rest pose.
  ReturnToRest();
}

std::shared_ptr<CameraShakeInstance> CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                             float fadeOutTime) {
  auto shake = std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime, fadeOutTime,
                                                     Random::Range(-100.0f, 100.0f));
  shake->positionInfluence = defaultPositionInfluence;
  shake->rotationInfluence = defaultRotationInfluence;
  shakes_.push_back(shake);
  return shake;
}

int CameraShaker::ActiveShakeCount() const {
  // Counted rather than taken from the list's size, as a shake ended through its handle stays
  // listed until the next late update.
  return static_cast<int>(std::count_if(shakes_.begin(), shakes_.end(), [](const auto& s) { return s->IsShaking(); }));
}

void CameraShaker::CaptureRestIfMoved() {
  // Whatever is there now is the rest pose unless it is exactly what we wrote last frame.
  if (!applied_ || !Same(transform->LocalPosition(), writtenPosition_)) restPosition_ = transform->LocalPosition();
  // Position and rotation are tested apart, so moving the object without turning it keeps the old
  // rest rotation.
  if (!applied_ || !Same(transform->LocalRotation(), writtenRotation_)) restRotation_ = transform->LocalRotation();
}

void CameraShaker::ReturnToRest() {
  if (!applied_) return;
  CaptureRestIfMoved();
  transform->SetLocalPosition(restPosition_);
  transform->SetLocalRotation(restRotation_);
  applied_ = false;
}

void CameraShaker::OnLateUpdate() {
  std::erase_if(shakes_, [](const auto& s) { return !s->IsShaking(); });
  if (shakes_.empty()) {
    ReturnToRest();
    return;
  }
  CaptureRestIfMoved();
  const float dt = Time::DeltaTime();
  Vector3 positionOffset, rotationOffset;
  for (const auto& s : shakes_) {
    const Vector3 amount = s->Update(dt);
    // With an amount of 0.5 on an axis and an influence of 0.15, that axis shifts by 0.075.
    positionOffset += Vector3::Scale(amount, s->positionInfluence);
    rotationOffset += Vector3::Scale(amount, s->rotationInfluence);
  }
  // A shake that ended in this step added a zero offset, so dropping it now leaves the sum
  // unchanged.
  std::erase_if(shakes_, [](const auto& s) { return !s->IsShaking(); });
  if (shakes_.empty()) {
    ReturnToRest();
    return;
  }
  writtenPosition_ = restPosition_ + positionOffset;
  writtenRotation_ = restRotation_ * Quaternion::Euler(rotationOffset);
  transform->SetLocalPosition(writtenPosition_);
  transform->SetLocalRotation(writtenRotation_);
  // Read back: the transform may normalise what it stores.
  writtenPosition_ = transform->LocalPosition();
  writtenRotation_ = transform->LocalRotation();
  applied_ = true;
}
