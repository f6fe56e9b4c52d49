/*
 * Adds up mouse movement in Ang and writes it to the object's rotation on each update, hiding and
 * locking the cursor while enabled.
 */
#include "camera/look_at_cursor.h"

#include "platform/input/input.h"

void LookAtCursor::Describe(Fields& f) {
  f.Field("MouseSensitivity", MouseSensitivity);
  f.Field("RotateX", RotateX);
  f.Field("Ang", Ang);
}

void LookAtCursor::OnEnable() {
  Input::SetCursorVisible(false);
  Input::SetCursorLock(CursorLockMode::Locked);
  // Starting from the present rotation keeps the view from jumping when the component is enabled.
  Ang = transform->EulerAngles();
}

void LookAtCursor::OnDisable() {
  Input::SetCursorVisible(true);
  Input::SetCursorLock(CursorLockMode::None);
}

void LookAtCursor::OnUpdate() {
  const float mx = Input::GetAxis("Mouse X");
  const float my = Input::GetAxis("Mouse Y");
  if (RotateX) Ang.x -= my * MouseSensitivity;
  Ang.y += mx * MouseSensitivity;
  transform->SetEulerAngles(Ang);
}
