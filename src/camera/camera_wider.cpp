#include "camera/camera_wider.h"

void CameraWider::Describe(Fields& f) {
  f.Field("DeltaPosition", DeltaPosition);
  f.Field("PreviousCamPos", PreviousCamPos);
}

void CameraWider::OnStart() { PreviousCamPos = transform->Position(); }

void CameraWider::OnUpdate() {
  // Advances from where the camera is now, so it reaches the target after 2 s.
  const Vector3 target = PreviousCamPos + DeltaPosition;
  const float maxStep = DeltaPosition.Magnitude() * 0.5f * Time::DeltaTime();
  transform->SetPosition(Vector3::MoveTowards(transform->Position(), target, maxStep));
}
